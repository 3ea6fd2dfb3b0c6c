// One search over a full account (slotLimit 5050: 4999 bookings) for each
// criterion kind, as the search screen runs it after a key; and the period
// bounds found again after an account step.
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "model/run_state.hpp"
#include "print/search_criteria.hpp"

namespace ksd {
namespace {

// One generated account serves all the searches, and its texts, keys and amounts repeat at
// different intervals, so each criterion selects its own share of the lines. searchOnce opens a
// search state, sets the criterion and times only the search that fits its kind.
// BM_FindPeriodSlots times the period bounds alone on the same account.
Account fullAccount() {
  RunState state;
  state.accountCountSetting = 1;
  state.dimensionTables();
  Account account = state.account(0);
  // Fills up to the last slot, slotLimit - 1, one line more than the 4,998 of the other full
  // accounts.
  const int count = state.slotLimit - 1 - kCarryForwardSlot;
  for (int i = 0; i < count; ++i) {
    // Of the 4,999 lines, 715 carry the Haus text (every 7th), 1,000 the key M12 (every 5th) and
    // 1,667 the amount 250000 (every 3rd).
    account.slot(kFirstLedgerSlot + i) = {
        dateText(1 + i % 28, 1 + i / 28 % 12, 60 + i / 336),
        (i % 7 ? "Lebensmittel Wochenmarkt " : "Miete Haus Gartenstrasse ") +
            std::to_string(i % 100),
        i % 5 ? "L" : "M12", i % 3 ? -1234 - i % 500 : 250000};
  }
  account.lastSlot = kFirstLedgerSlot + count - 1;
  return account;
}

void searchOnce(benchmark::State& bench, CriterionKind kind, const std::string& criterion,
                bool negated) {
  const Account account = fullAccount();
  SearchState state = openSearchState(account, 0);
  state.criterionKind = kind;
  state.criterionText = criterion;
  state.negated = negated;
  for (auto _ : bench) {
    if (kind == CriterionKind::Text) searchByText(account, state);
    if (kind == CriterionKind::Key) searchByKey(account, state);
    if (kind == CriterionKind::Amount) searchByAmount(account, state, 100);
    benchmark::DoNotOptimize(state.incomeSum);
  }
  bench.counters["found"] = state.resultCount;
}

void BM_SearchText(benchmark::State& s) {
  searchOnce(s, CriterionKind::Text, "HAUS", false);
}
void BM_SearchTextWithout(benchmark::State& s) {
  searchOnce(s, CriterionKind::Text, "HAUS", true);
}
void BM_SearchKey(benchmark::State& s) {
  searchOnce(s, CriterionKind::Key, "M12", false);
}
void BM_SearchAmount(benchmark::State& s) {
  searchOnce(s, CriterionKind::Amount, "> 12.50", false);
}

void BM_FindPeriodSlots(benchmark::State& bench) {
  const Account account = fullAccount();
  SearchState state = openSearchState(account, 0);
  // Bookings exist for days 1 to 28 only, so the end date itself has none: the period covers i =
  // 728 (01.03.62) to 1567 (28.08.64), 840 lines.
  state.periodStartNumber = dateNumber("01.03.62");
  state.periodEndNumber = dateNumber("31.08.64");
  for (auto _ : bench) {
    findPeriodSlots(account, state);
    benchmark::DoNotOptimize(state.lastPeriodSlot);
  }
}

BENCHMARK(BM_SearchText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchTextWithout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchAmount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPeriodSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
