/*
 * Turns an amount held as a whole number of 1/amountScale units into text fitted to the run's
 * amount mask, then prints it so that its right edge stays put even when the number outgrows the
 * mask.
 */
#include <string>

#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// Decimal places of a mask like "#######.##": the '#' after the point.
int decimalsOf(std::string_view format) {
  auto point = format.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
}

}  // namespace

std::string amountText(const RunState& state, int64_t amount) {
  int decimals = decimalsOf(state.amountFormat());
  int64_t scale = state.amountScale > 0 ? state.amountScale : 1;
  // The magnitude as unsigned, so that even the most negative value is safe.
  uint64_t magnitude =
      amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  uint64_t whole = magnitude / static_cast<uint64_t>(scale);
  uint64_t fraction = magnitude % static_cast<uint64_t>(scale);
  std::string text = std::to_string(whole);
  if (decimals > 0) {
    std::string digits = std::to_string(fraction);
    // Leading zeros keep the fraction's place value: 1205 at scale 100 leaves 5, which must print
    // as 12.05 and not 12.5.
    if (static_cast<int>(digits.size()) < decimals) digits.insert(0, decimals - digits.size(), '0');
    text += "." + digits.substr(0, static_cast<size_t>(decimals));
  }
  if (amount < 0) text.insert(0, "-");
  size_t width = state.amountFormat().size();
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void showAmount(Run& run, int row, int col, int64_t amount) {
  std::string text = amountText(run.state, amount);
  int width = static_cast<int>(run.state.amountFormat().size());
  // Overflow moves the start left: 12 characters under a mask of 10 at column 20 start at 18. Past
  // column 1, leading characters are cut.
  int start = col - (static_cast<int>(text.size()) - width);
  if (start < 1) {
    text.erase(0, static_cast<size_t>(1 - start));
    start = 1;
  }
  printAt(run, row, start, text);
}

}  // namespace ksd
