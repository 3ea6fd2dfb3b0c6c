/*
 * Turns a key field's first character into its row and a row back into its letter, and tells
 * whether a monthly budget is nonzero.
 */
#include "model/budgets.hpp"

#include <algorithm>

namespace ksd {

int keyRowOf(std::string_view keyField) {
  if (keyField.empty()) return kNoKeyRow;
  const char c = keyField[0];
  return c >= 'A' && c <= 'Z' ? c - 'A' : kNoKeyRow;
}

char keyRowLetter(int row) {
  return row == kNoKeyRow ? '-' : static_cast<char>('A' + row);
}

bool Budgets::any() const {
  return std::any_of(monthly.begin(), monthly.end(), [](int64_t b) { return b != 0; });
}

}  // namespace ksd
