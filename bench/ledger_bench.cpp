// The ledger screen's cost per keystroke: drawing a full account (4998
// lines, the most before the fold) and one key wait on the headless backend,
// which records the shown page as the terminal backend would copy it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ledger/draw_ledger.hpp"
#include "model/date.hpp"
#include "platform/keyboard.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

// Page down, for ever.
class EndlessKeys : public Keyboard {
 public:
  void discardTypeAhead() override {}

 protected:
  KeyboardInput readInput() override { return KeyboardInput::ofKey(key::pgDn()); }
};

void fillFullAccount(RunState& state) {
  Account& a = state.account(0);
  const int lines = a.slotLimit() - 2 - kCarryForwardSlot;
  for (int i = 0; i < lines; ++i) {
    a.slot(kFirstLedgerSlot + i) = {dateText(1 + i % 28, 1 + i / 28 % 12, 60 + i / 336),
                                    "Lebensmittel Wochenmarkt " + std::to_string(i % 100), "L",
                                    i % 7 ? -1234 : 250000};
  }
  a.lastSlot = kCarryForwardSlot + lines;
  a.name = "Haushalt";
}

void BM_DrawLedgerAndKeyWait(benchmark::State& bench) {
  test::HeadlessRun h("", 1);
  h.display().setKeepAll(false);
  h.platform().keyboard = std::make_unique<EndlessKeys>();
  fillFullAccount(h.state());
  const int lastSlot = h.state().account(0).lastSlot;
  int last = kCarryForwardSlot + 18;
  for (auto _ : bench) {
    drawLedger(h.run(), 0, last, LedgerMode::Ledger);
    waitKey(h.run());
    // Page through the whole account, as PgDn does, and start again.
    last = last + 17 > lastSlot ? kCarryForwardSlot + 18 : last + 17;
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DrawLedgerAndKeyWait)->Unit(benchmark::kMicrosecond);

// The end of the account: the running balance is summed over every line.
void BM_DrawLedgerEndAndKeyWait(benchmark::State& bench) {
  test::HeadlessRun h("", 1);
  h.display().setKeepAll(false);
  h.platform().keyboard = std::make_unique<EndlessKeys>();
  fillFullAccount(h.state());
  const int lastSlot = h.state().account(0).lastSlot;
  for (auto _ : bench) {
    drawLedger(h.run(), 0, lastSlot, LedgerMode::Ledger);
    waitKey(h.run());
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DrawLedgerEndAndKeyWait)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
