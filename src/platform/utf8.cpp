/*
 * Decodes the one UTF-8 character at a byte offset, which must lie inside the text. The lead byte
 * gives the number of continuation bytes, each of these adds six bits, and the strict check comes
 * last.
 */
#include "platform/utf8.hpp"

namespace ksd {
namespace {

// The continuation bytes a lead byte announces, or -1 for none it may be.
int followingBytes(unsigned char lead, Utf8Check check) {
  if (lead < 0x80) return 0;
  if (check == Utf8Check::Loose) {
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
  }
  // C0 and C1 could only begin overlong ASCII, and F5 upwards lies beyond U+10FFFF.
  if (lead >= 0xC2 && lead < 0xE0) return 1;
  if (lead >= 0xE0 && lead < 0xF0) return 2;
  if (lead >= 0xF0 && lead < 0xF5) return 3;
  return -1;
}

// Overlong forms and surrogates show in the second byte.
bool strictlyFormed(unsigned char lead, unsigned char next) {
  return !((lead == 0xED && next >= 0xA0) || (lead == 0xE0 && next < 0xA0) ||
           (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90));
}

}  // namespace

Utf8Character utf8CharacterAt(std::string_view text, size_t at, Utf8Check check) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int follow = followingBytes(lead, check);
  if (follow < 0) return {};
  if (follow == 0) return {lead, 1, false};
  // The sum is the index of the last byte needed: E2 at 0 in a text of two bytes gives 2 >= 2, so
  // it is cut.
  if (at + static_cast<size_t>(follow) >= text.size()) return {0, 0, true};
  // E2 82 AC: the mask 0F leaves 2, then 82 makes it 0x82 and AC makes it 0x20AC.
  char32_t code = lead & (0x3F >> follow);
  for (int k = 1; k <= follow; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (check == Utf8Check::Strict && follow > 1 &&
      !strictlyFormed(lead, static_cast<unsigned char>(text[at + 1])))
    return {};
  return {code, static_cast<size_t>(follow) + 1, false};
}

}  // namespace ksd
