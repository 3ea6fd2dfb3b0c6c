#pragma once
#include <charconv>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace ksd {

// What a text may hold around the decimal digits of a whole number besides a
// leading '-' (where the type has a sign).
struct IntegerSyntax {
  bool leadingSpace = false;  // white space before the number is skipped
  bool plusSign = false;      // one '+' may stand where a '-' may
  bool trailingText = false;  // anything after the digits is ignored
};

// The whole number written in `text`; nullopt when the text holds none in
// that syntax or it lies outside T's range. Reads no locale and throws
// nothing.
template <std::integral T = int>
std::optional<T> parseInteger(std::string_view text, IntegerSyntax syntax = {}) {
  if (syntax.leadingSpace) {
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  }
  if (syntax.plusSign && text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  // A number of no more digits than T always holds is read here digit by
  // digit: it cannot overflow, and std::from_chars reads it alike, only
  // slower (a file of bookings holds thousands of them).
  if (!syntax.trailingText) {
    const bool negative = std::is_signed_v<T> && text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (!digits.empty() && digits.size() <= size_t{std::numeric_limits<T>::digits10}) {
      T number = 0;
      bool allDigits = true;
      for (char c : digits) {
        if (c < '0' || c > '9') {
          allDigits = false;
          break;
        }
        number = static_cast<T>(number * 10 + (c - '0'));
      }
      if (allDigits) return negative ? static_cast<T>(-number) : number;
    }
  }
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  if (!syntax.trailingText && end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace ksd
