/*
 * Brings UTF-8 text into code page 437 and, for booking texts, into the form a typed text would
 * have.
 */
#include "import/import_text.hpp"

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/transliteration.hpp"
#include "ui/toolkit.hpp"

namespace ksd {

std::string toCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The first byte tells the length, and the shift masks off its length bits: for € (E2 82 AC)
    // the length is 3, the mask 0x0F and the code 0x20AC. The inner loop stops at the end of a
    // text cut short.
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code < 0x20 || code == 0x7F) {
      out += ' ';
      continue;
    }
    int byte = unicodeToCp437(code);
    if (byte >= 0) {
      out += static_cast<char>(byte);
      continue;
    }
    std::string t = transliterateToCp437(code);
    out += t.empty() ? "?" : t;
  }
  return out;
}

std::string bookingTextOf(std::string_view utf8) {
  std::string text;
  for (char c : sanitizeText(toCp437(utf8))) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  // A '#' at either end would mark the booking as a transfer.
  auto edges = [&] { text = std::string(trimBlanks(text, "# ")); };
  edges();
  if (text.size() > kImportTextLength) text.resize(kImportTextLength);
  // The cut can leave a blank or '#' as the new last character, so the ends are trimmed again.
  edges();
  return text;
}

}  // namespace ksd
