/*
 * Formats amounts and counted nouns for the commands' output; just a count of exactly 1 takes the
 * singular, so 0 gives "0 Konten".
 */
#include "app/command_text.hpp"

#include "model/amount.hpp"

namespace ksd {

std::string amountText(int64_t units, int scale) {
  return decimalText(units, scale, '.');
}

std::string countText(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string accountCountText(int accounts) {
  return countText(accounts, "Konto", "Konten");
}

}  // namespace ksd
