/*
 * Reads amounts into exact integer units, without floating point, and makes text from a statement
 * fit to show in messages. quotedField spells control characters out and withoutControls blanks
 * them; both find them through controlAt.
 */
#include "import/statement.hpp"

#include <algorithm>

#include "model/text_blanks.hpp"

namespace ksd {

size_t roomForLines(size_t counted, size_t textBytes) {
  // 1000 lines counted in 6400 bytes get room for 101.
  return std::min(counted, textBytes / 64 + 1);
}

std::string whereOf(const StatementLine& line) {
  const std::string where = "Zeile " + std::to_string(line.line);
  return line.entry ? "Ntry " + std::to_string(line.entry) + " (" + where + ")" : where;
}

std::optional<int64_t> parseStatementAmount(std::string_view text, char decimalSeparator,
                                            char groupSeparator) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t units = 0;
  int decimals = -1;  // -1 before the separator
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // The limit is tested before the multiplication: units reach at most 9,000,000,000,009, and
      // scaling by 100,000 below still fits into int64_t.
      if (decimals >= 5 || units > 900'000'000'000) return std::nullopt;
      units = units * 10 + (c - '0');
      digits = true;
      if (decimals >= 0) ++decimals;
    } else if (c == decimalSeparator && decimals < 0) {
      decimals = 0;
    } else if (c == groupSeparator && groupSeparator != '\0' && decimals < 0 && digits) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // "1.234,56" arrives as 123456 with two decimals and is multiplied by ten three times, giving
  // 123456000 units.
  for (int d = decimals < 0 ? 0 : decimals; d < 5; ++d) units *= 10;
  return negative ? -units : units;
}

namespace {

// A control character at `i` (C0, DEL, or C1 in UTF-8): its byte count, else 0.
size_t controlAt(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7F) return 1;
  if (c == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next < 0xA0) return 2;
  }
  return 0;
}

}  // namespace

std::string quotedField(std::string_view text) {
  constexpr size_t kMost = 40;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "'";
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The limit counts bytes of the input; continuation bytes (10xxxxxx) past it are still copied,
    // so that the last character is whole.
    if (i >= kMost && (c & 0xC0) != 0x80) break;  // not inside a character
    const size_t control = controlAt(text, i);
    if (control == 0) {
      out += static_cast<char>(c);
      continue;
    }
    for (size_t k = 0; k < control; ++k, ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
    // The inner loop has already passed the control, and the outer ++i would skip one byte more.
    --i;
  }
  if (i < text.size()) out += "...";
  return out + "'";
}

std::string withoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t control = controlAt(text, i);
    if (control == 0) {
      out += text[i];
    } else {
      out += ' ';
      // A two-byte C1 control becomes one blank, so the text can get shorter.
      i += control - 1;
    }
  }
  return out;
}

}  // namespace ksd
