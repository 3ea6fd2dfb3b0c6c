// The charts of the fullest file: 10 accounts with three years of bookings,
// the balance chart over 36 months of all of them.
#include <benchmark/benchmark.h>

#include "model/date.hpp"
#include "platform/cell_graphics.hpp"
#include "platform/sixel_encoder.hpp"
#include "report/balance_chart.hpp"
#include "report/sum_chart.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

constexpr int kAccounts = 10;
constexpr int kBookingsPerMonth = 25;

// Each account holds 36 months of bookings up to the working date, dated in
// order, leaving the last slots free as a file would.
void fillFile(RunState& state) {
  state.lastAccountIndex = kAccounts - 1;
  for (int a = 0; a < kAccounts; ++a) {
    Account& account = state.account(a);
    account.name = "Konto " + std::to_string(a + 1);
    account.carryForward() = {"01.06.92", "Vortrag", "-", 100000 * (a + 1)};
    int slot = kCarryForwardSlot;
    for (int m = 0; m < 36 && slot + kBookingsPerMonth < account.slotLimit(); ++m) {
      const int month = (5 + m) % 12 + 1, year = 92 + (5 + m) / 12;
      for (int b = 0; b < kBookingsPerMonth; ++b) {
        const int64_t amount = (b % 3 == 0 ? 250000 : -7000) + 37 * (m + b + a);
        account.slot(++slot) = {dateText(1 + b, month, year), "", "A", amount};
      }
    }
    account.lastSlot = slot;
  }
}

struct ChartFixture {
  test::HeadlessRun h{"", kAccounts, "20.05.95"};
  ChartFixture() { fillFile(h.state()); }
};

void BM_BalanceChartAllAccounts36Months(benchmark::State& st) {
  ChartFixture f;
  for (auto _ : st) {
    BalanceChartFigures figures = drawBalanceChart(f.h.run(), AccountRange::all(kAccounts - 1), 3);
    benchmark::DoNotOptimize(figures);
  }
}
BENCHMARK(BM_BalanceChartAllAccounts36Months)->Unit(benchmark::kMillisecond);

void BM_BalanceChartCellPresentation(benchmark::State& st) {
  ChartFixture f;
  drawBalanceChart(f.h.run(), AccountRange::all(kAccounts - 1), 3);
  for (auto _ : st) {
    GraphicsCells cells = cellGraphics(f.h.platform().graphics);
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_BalanceChartCellPresentation)->Unit(benchmark::kMillisecond);

// xterm's 80x25 window at its default font: the image is shrunk.
void BM_BalanceChartSixel(benchmark::State& st) {
  ChartFixture f;
  drawBalanceChart(f.h.run(), AccountRange::all(kAccounts - 1), 3);
  size_t bytes = 0;
  for (auto _ : st) {
    std::string sixel = sixelOfGraphics(f.h.platform().graphics, 484, 329);
    bytes = sixel.size();
    benchmark::DoNotOptimize(sixel);
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BalanceChartSixel)->Unit(benchmark::kMillisecond);

void BM_SumChartDayMode31(benchmark::State& st) {
  ChartFixture f;
  SumChartInput in;
  in.mode = SumMode::Day;
  in.entryCount = 31;
  in.leftCount = 16;
  for (int s = 1; s <= 31; ++s) in.table[static_cast<size_t>(s)] = {1000 * s, -700 * s};
  in.largestMagnitude = 31000;
  for (auto _ : st) drawSumChart(f.h.run(), in);
}
BENCHMARK(BM_SumChartDayMode31)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
