#pragma once
#include <cstddef>
#include <string_view>

namespace ksd {

// How much a UTF-8 reader takes on trust. Loose: any lead byte of the form
// 110xxxxx, 1110xxxx or 11110xxx with its continuation bytes. Leads: only
// the lead bytes a character can begin with (C2..F4). Strict: besides, no
// overlong form and no UTF-16 surrogate (U+D800..U+DFFF).
enum class Utf8Check { Loose, Leads, Strict };

// The character at `at` of UTF-8 text: its code point and its length in
// bytes. Length 0 where the bytes there are no character by the check;
// `cut` then says that the text ends inside one that began well.
struct Utf8Character {
  char32_t code = 0;
  size_t length = 0;
  bool cut = false;
};
Utf8Character utf8CharacterAt(std::string_view text, size_t at, Utf8Check check);

}  // namespace ksd
