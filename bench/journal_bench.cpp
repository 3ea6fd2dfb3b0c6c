// The session journal's cost: the whole tables (the first change of an
// opening) and one step of a changed line (every later key wait with a
// change), formatting only. Whether anything changed is one
// comparison of the change count.
#include <benchmark/benchmark.h>

#include <string>

#include "store/session_journal.hpp"

namespace ksd {
namespace {

RunState fullTables(int accounts) {
  RunState s;
  s.accountCountSetting = accounts;
  s.workingDate = s.lastAccessDate = "20.03.95";
  s.dimensionTables();
  s.lastAccountIndex = accounts - 1;
  for (int i = 0; i < accounts; ++i) {
    Account& a = s.account(i);
    a.name = "Konto " + std::to_string(i + 1);
    a.lastSlot = s.slotLimit - 2;
    for (int j = kCarryForwardSlot; j <= a.lastSlot; ++j)
      a.slot(j) = {"01.01.95", "Buchung Nummer " + std::to_string(j), "L", j};
  }
  return s;
}

void BM_JournalStepOfOneAccount(benchmark::State& st) {
  const RunState s = fullTables(static_cast<int>(st.range(0)));
  std::string out;
  for (auto _ : st) {
    formatJournalStep(s, {0}, nullptr, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_JournalStepOfOneAccount)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_FormatJournal(benchmark::State& st) {
  const RunState s = fullTables(static_cast<int>(st.range(0)));
  std::string out;
  for (auto _ : st) {
    formatJournal(s, {}, nullptr, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FormatJournal)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
