// The undo history: what one step costs to record on a full account (the
// copy of the account when the first step opens, the comparison where the
// step noted its change when it closes),
// undoing it, and the memory the history holds per step after 1,000
// bookings.
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "model/undo_history.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::emptyState;

// One account of slotLimit 5050 with room for 1,000 more lines.
RunState bigAccount() {
  RunState state = emptyState(1, "20.03.95");
  Account& a = state.account(0);
  a.lastSlot = a.slotLimit() - 2 - 1000;
  for (int s = kFirstLedgerSlot; s <= a.lastSlot; ++s)
    a.slot(s) = {"01.01.95", "Lebensmittel Wochenmarkt " + std::to_string(s % 100), "L", -1234};
  markTextIndexesStale(state);
  state.account(0).bookingTexts();  // as after the first text field
  return state;
}

void bookStep(RunState& state, UndoHistory& history, int n) {
  history.begin(state, 0);
  state.account(0).workSlot() = {"20.03.95", "Miete " + std::to_string(n), "M", -98000};
  insertByDate(state, 0, dateNumber("20.03.95"));
  history.commit(state, "Buchung");
}

void BM_UndoStep_BookingOnAFullAccount(benchmark::State& bench) {
  RunState state = bigAccount();
  UndoHistory history(state);
  for (auto _ : bench) {
    bookStep(state, history, 1);
    bench.PauseTiming();
    history.undo(state);
    bench.ResumeTiming();
  }
}

void BM_UndoStep_UndoOfABooking(benchmark::State& bench) {
  RunState state = bigAccount();
  UndoHistory history(state);
  for (auto _ : bench) {
    bench.PauseTiming();
    bookStep(state, history, 1);
    bench.ResumeTiming();
    benchmark::DoNotOptimize(history.undo(state));
  }
}

void BM_UndoHistory_BytesPerBookingStep(benchmark::State& bench) {
  for (auto _ : bench) {
    bench.PauseTiming();
    RunState state = bigAccount();
    UndoHistory history(state);
    bench.ResumeTiming();
    for (int n = 0; n < static_cast<int>(UndoHistory::kMaxSteps); ++n) bookStep(state, history, n);
    bench.counters["bytes_per_step"] =
        static_cast<double>(history.bytes()) / static_cast<double>(history.undoSteps());
  }
}

BENCHMARK(BM_UndoStep_BookingOnAFullAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStep_UndoOfABooking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoHistory_BytesPerBookingStep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ksd
