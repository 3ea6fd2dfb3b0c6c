// The overview by key of a full file (ten accounts of 998 bookings each):
// every key on the screen computes the month or the year again, with the
// balance ahead, and draws it; and the balance ahead alone for 100 standing
// orders over the four months it looks ahead.
#include <benchmark/benchmark.h>

#include "model/date.hpp"
#include "report/balance_ahead.hpp"
#include "report/key_overview.hpp"
#include "report/key_overview_screen.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

// 998 bookings per account over the two years up to the working date
// 20.03.95, every key used, one line in nine a transfer; ten monthly orders
// per account, 100 in all.
void fillFile(RunState& state) {
  for (int n = 0; n < static_cast<int>(state.accounts.size()); ++n) {
    Account& a = state.account(n);
    const int lines = a.slotLimit() - 2 - kCarryForwardSlot;
    for (int i = 0; i < lines; ++i) {
      EntrySlot& slot = a.slot(kFirstLedgerSlot + i);
      const int month = i * 24 / lines;  // 0..23 from March 1993
      slot.date = dateText(1 + i % 28, 1 + (month + 2) % 12, 93 + (month + 2) / 12);
      slot.text = i % 9 ? "Einkauf" : "#Umbuchung";
      slot.key.assign(1, static_cast<char>('A' + i % 26));
      slot.amount = i % 5 ? -4321 : 250000;
    }
    a.lastSlot = kCarryForwardSlot + lines;
    for (int s = 1; s <= 10; ++s)
      a.standing(s) = {dateText(s, 4, 95), "Dauerauftrag", std::string(1, 'A' + s) + "12",
                       -s * 1000};
    a.standingCount = 10;
  }
  state.lastAccountIndex = static_cast<int>(state.accounts.size()) - 1;
  state.currentFileName = "TEN";
  for (int k = 0; k < kKeyRows; ++k) state.budgets.amounts.monthly[static_cast<size_t>(k)] = 50000;
}

// One pass of the screen: compute, draw, and the key wait that records it.
void BM_KeyOverviewScreen(benchmark::State& bench) {
  test::HeadlessRun h("", 10);
  fillFile(h.state());
  h.display().setKeepAll(false);
  const std::string keys = bench.range(0) ? "J" : "";
  for (auto _ : bench) {
    h.setKeys(keys);
    h.runUntilKeysEnd([](Run& r) { keyOverviewScreen(r); });
  }
}
BENCHMARK(BM_KeyOverviewScreen)->Arg(0)->Arg(1)->ArgName("year")->Unit(benchmark::kMicrosecond);

void BM_KeyOverviewComputed(benchmark::State& bench) {
  test::HeadlessRun h("", 10);
  fillFile(h.state());
  const KeyPeriod period{bench.range(0) != 0, 3, 95};
  for (auto _ : bench)
    benchmark::DoNotOptimize(
        computeKeyOverview(h.state(), AccountRange::all(9), period, h.state().budgets.amounts));
}
BENCHMARK(BM_KeyOverviewComputed)->Arg(0)->Arg(1)->ArgName("year")->Unit(benchmark::kMicrosecond);

void BM_BalanceAhead100StandingOrders(benchmark::State& bench) {
  test::HeadlessRun h("", 10);
  fillFile(h.state());
  for (auto _ : bench)
    benchmark::DoNotOptimize(balancesAhead(h.state(), h.state().budgets.amounts));
}
BENCHMARK(BM_BalanceAhead100StandingOrders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
