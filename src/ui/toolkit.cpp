/*
 * Shared drawing helpers that work on the run's screen and account list. They leave their last
 * colours set, so a caller must choose its own before printing further.
 */
#include "ui/toolkit.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

void clearRows(Run& run, int first) {
  setBackground(run, 7);
  const std::string blanks(80, ' ');
  for (int row = std::max(first, 1); row <= 25; ++row) printAt(run, row, 1, blanks);
}

void showArrowHint(Run& run, int n) {
  setForeground(run, 15);
  // The arrows end near the right edge: n = 4 starts at 74 and fills 74..80, n = 2 starts at 78
  // and fills 78..80.
  locate(run, 25, 82 - 2 * n);
  if (n > 2) print(run, cp("← → "));
  if (n != 3) print(run, cp("↑ ↓"));
}

int stepSelection(Run& run, Key key, int index) {
  tone(run, 4000, 0.1);
  // The arrows step by their scan codes' distance from 76: Left -1, Right +1.
  if (!key.isNone()) {
    const int code =
        key.isExtended() ? key.scanCode() : static_cast<unsigned char>(key.character());
    index += code - 76;
  }
  int last = run.state.lastAccountIndex;
  if (index < 0) return last;
  if (index > last) return 0;
  return index;
}

void accountListBox(Run& run) {
  const std::string inner = cp("║") + std::string(40, ' ') + cp("║");
  auto edge = [](std::string_view left, std::string_view right) {
    std::string row = cp(left);
    for (int i = 0; i < 40; ++i) row += cp("═");
    return row + cp(right);
  };
  setColor(run, 13, 1);
  printAt(run, 7, 20, edge("╔", "╗"));
  // Bounded by the accounts that really exist, so the loop cannot index past the list.
  int last = std::min(run.state.lastAccountIndex, static_cast<int>(run.state.accounts.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    int row = 8 + i;
    setForeground(run, 13);
    printAt(run, row, 20, inner);
    setForeground(run, 12);
    printAt(run, row, 22, maskNumber(i + 1, "##"));
    setForeground(run, 14);
    printAt(run, row, 27, run.state.account(i).name.substr(0, 30));
  }
  setForeground(run, 13);
  // Two accounts fill rows 8 and 9 and the edge lands on row 10. An empty list still keeps row 8
  // between the edges.
  printAt(run, 8 + std::max(last, 0) + 1, 20, edge("╚", "╝"));
}

void selectTextPage(Run& run, int page) {
  run.platform.screen.setDrawPage(page);
  run.platform.screen.setDisplayPage(page);
}

}  // namespace ksd
