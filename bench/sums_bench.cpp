// The sums of a full file: ten accounts of 998 bookings each over 24 years,
// totalled for all accounts in each mode, and the statistics of one account.
// Every key on the sums screen computes the table again.
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "report/statistics.hpp"
#include "report/sum_table.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

void fillFile(RunState& state) {
  for (int n = 0; n < static_cast<int>(state.accounts.size()); ++n) {
    Account& a = state.account(n);
    const int lines = a.slotLimit() - 2 - kCarryForwardSlot;
    for (int i = 0; i < lines; ++i) {
      EntrySlot& slot = a.slot(kFirstLedgerSlot + i);
      slot.date = dateText(1 + i % 28, 1 + i / 3 % 12, 72 + i / 42);
      slot.text = i % 9 ? "Einkauf" : "#Umbuchung";
      slot.key.assign(1, static_cast<char>('A' + i % 26));
      slot.amount = i % 5 ? -4321 : 250000;
    }
    a.lastSlot = kCarryForwardSlot + lines;
  }
  state.lastAccountIndex = static_cast<int>(state.accounts.size()) - 1;
}

void BM_SumSheetAllAccounts(benchmark::State& bench) {
  test::HeadlessRun h("", 10);
  fillFile(h.state());
  SumSelection s = openingSelection(h.state(), static_cast<SumMode>(bench.range(0)),
                                    AccountRange::all(h.state().lastAccountIndex));
  s.keyFilter = bench.range(1) ? "E" : "";
  for (auto _ : bench) benchmark::DoNotOptimize(computeSumSheet(h.state(), s));
}
BENCHMARK(BM_SumSheetAllAccounts)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "filter"})
    ->Unit(benchmark::kMicrosecond);

void BM_StatisticsOfAFullAccount(benchmark::State& bench) {
  test::HeadlessRun h("", 1);
  fillFile(h.state());
  for (auto _ : bench)
    benchmark::DoNotOptimize(computeStatistics(h.state().account(0), h.state().workingDateNumber));
}
BENCHMARK(BM_StatisticsOfAFullAccount)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
