// Completing a booking text from the account's history: the lookup at every
// key of the text field on a full account, with few distinct texts and with
// every line's text different but sharing the typed prefix (the worst case),
// and building the index of every account of a full file (each is built
// when its text field first asks).
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "model/run_state.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::emptyState;

// Every account full (slotLimit - 2), texts from textOf(line).
template <class TextOf>
RunState fullFile(int accountCount, TextOf textOf) {
  RunState state = emptyState(accountCount, "20.03.95");
  state.lastAccountIndex = accountCount - 1;
  for (Account& a : state.accounts) {
    a.lastSlot = a.slotLimit() - 2;
    for (int s = kFirstLedgerSlot; s <= a.lastSlot; ++s)
      a.slot(s) = {"01.01.95", textOf(s), "L", -1234};
  }
  markTextIndexesStale(state);
  for (const Account& a : state.accounts) a.bookingTexts();
  return state;
}

void lookUp(benchmark::State& bench, const RunState& state, const char* typed) {
  const BookingTextIndex& index = state.account(0).bookingTexts();
  for (auto _ : bench) benchmark::DoNotOptimize(index.complete(typed));
  bench.counters["texts"] = static_cast<double>(index.distinctTexts());
}

void BM_Complete_FullAccountHundredTexts(benchmark::State& bench) {
  const RunState state =
      fullFile(1, [](int s) { return "Lebensmittel Wochenmarkt " + std::to_string(s % 100); });
  lookUp(bench, state, "Le");
}

void BM_Complete_FullAccountEveryTextDifferent(benchmark::State& bench) {
  const RunState state = fullFile(1, [](int s) { return "Einkauf " + std::to_string(s); });
  lookUp(bench, state, "Ei");
}

void BM_Complete_NothingBeginsSo(benchmark::State& bench) {
  const RunState state = fullFile(1, [](int s) { return "Einkauf " + std::to_string(s); });
  lookUp(bench, state, "Xy");
}

void BM_BuildTextIndexes_TenFullAccounts(benchmark::State& bench) {
  RunState state = fullFile(10, [](int s) { return "Einkauf " + std::to_string(s % 300); });
  for (auto _ : bench) {
    markTextIndexesStale(state);
    for (const Account& a : state.accounts) benchmark::DoNotOptimize(&a.bookingTexts());
  }
}

BENCHMARK(BM_Complete_FullAccountHundredTexts);
BENCHMARK(BM_Complete_FullAccountEveryTextDifferent);
BENCHMARK(BM_Complete_NothingBeginsSo);
BENCHMARK(BM_BuildTextIndexes_TenFullAccounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
