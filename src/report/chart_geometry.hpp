#pragma once

namespace ksd {

// Where both charts draw on the 640 x 350 graphics screen: the value axis
// and the vertical lines run from y = kChartTop to kChartBottom, grid lines
// lie kGridStep pixels apart.
inline constexpr int kChartAxisX = 60;
inline constexpr int kChartTop = 20;
inline constexpr int kChartBottom = 330;
inline constexpr int kGridStep = 14;
// The lowest grid line of the balance chart; its zero line lies a whole
// number of steps above.
inline constexpr int kBalanceGridBottom = 302;

}  // namespace ksd
