// The ledger operations at their largest: an insert into a full account
// (with and without the fold it triggers) and the start-up booking of five
// years of monthly standing orders.
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "model/run_state.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::emptyState;

EntrySlot line(int n) {
  return {dateText(1 + n % 28, 1 + n / 28 % 12, 60 + n / 336),
          "Lebensmittel Wochenmarkt " + std::to_string(n % 100), "L", -1234 - n % 500};
}

// Ledger lines 1..count of account 0, in date order.
void fill(RunState& state, int count) {
  Account& a = state.account(0);
  for (int i = 0; i < count; ++i) a.slot(kFirstLedgerSlot + i) = line(i);
  a.lastSlot = kCarryForwardSlot + count;
}

// One account of slotLimit 5050 one line short of full: the insert shifts
// the whole ledger (front) or nothing (end); nothing is folded.
void insertNearlyFull(benchmark::State& bench, const char* date, int removeSlot) {
  RunState state = emptyState(1, "20.03.95");
  fill(state, state.slotLimit - 3 - kCarryForwardSlot);
  Account& a = state.account(0);
  for (auto _ : bench) {
    a.workSlot() = {date, "Miete", "M", -80000};
    benchmark::DoNotOptimize(insertByDate(state, 0, dateNumber(date)));
    bench.PauseTiming();
    removeEntry(state, 0, EntryList::Ledger, removeSlot < 0 ? a.lastSlot : removeSlot);
    bench.ResumeTiming();
  }
}

void BM_InsertByDate_FullAccountAtEnd(benchmark::State& bench) {
  insertNearlyFull(bench, "19.03.95", -1);
}
void BM_InsertByDate_FullAccountAtFront(benchmark::State& bench) {
  insertNearlyFull(bench, "01.01.50", kFirstLedgerSlot);
}

// The insert that fills the account and folds its 50 oldest bookings.
void BM_InsertByDate_WithFold(benchmark::State& bench) {
  RunState prepared = emptyState(1, "20.03.95");
  fill(prepared, prepared.slotLimit - 2 - kCarryForwardSlot);
  for (auto _ : bench) {
    bench.PauseTiming();
    RunState state = prepared;
    state.account(0).workSlot() = {"19.03.95", "Miete", "M", -80000};
    bench.ResumeTiming();
    benchmark::DoNotOptimize(insertByDate(state, 0, dateNumber("19.03.95")));
  }
}

// 49 monthly orders per account, last saved five years before today.
void BM_BookAllDueEntries_FiveYearsMonthly(benchmark::State& bench) {
  const int accounts = static_cast<int>(bench.range(0));
  RunState prepared = emptyState(accounts, "20.03.95");
  prepared.lastAccountIndex = accounts - 1;
  prepared.lastAccessDate = "20.03.90";
  for (int ac = 0; ac < accounts; ++ac) {
    Account& a = prepared.account(ac);
    a.carryForward().amount = 100000;
    for (int s = 1; s <= kMaxStanding; ++s) {
      a.slot(s) = {dateText(1 + s % 28, 4, 90), "Dauerauftrag " + std::to_string(s), "D12",
                   -1000 - s};
    }
    a.standingCount = kMaxStanding;
  }
  int booked = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    RunState state = prepared;
    bench.ResumeTiming();
    booked = bookAllDueEntries(state);
    benchmark::DoNotOptimize(booked);
  }
  bench.counters["bookings"] = booked;
  bench.SetItemsProcessed(bench.iterations() * booked);
}

BENCHMARK(BM_InsertByDate_FullAccountAtEnd);
BENCHMARK(BM_InsertByDate_FullAccountAtFront);
BENCHMARK(BM_InsertByDate_WithFold);
BENCHMARK(BM_BookAllDueEntries_FiveYearsMonthly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
