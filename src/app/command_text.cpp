#include "app/command_text.hpp"

#include "model/amount.hpp"

namespace ksd {

std::string amountText(int64_t units, int scale) {
  return decimalText(units, scale, '.');
}

}  // namespace ksd
