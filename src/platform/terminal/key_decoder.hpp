#pragma once
#include <optional>

#include "platform/keys.hpp"

namespace ksd {

// What get_wch delivered: a curses key code, or a (wide) character.
struct CursesInput {
  bool isKeyCode = false;
  int value = 0;
};

// The curses code given to ESC followed by a digit (ALT+digit), digit 0..9;
// above the codes curses uses itself.
int altDigitCode(int digit);

// Turns one curses input into a key of the program's own encoding. Inputs
// without a meaning here (unknown function keys, characters that code page
// 437 cannot hold, NUL) give nothing. A resize is not a key: the keyboard
// handles it before decoding.
std::optional<Key> decodeKey(CursesInput input);

}  // namespace ksd
