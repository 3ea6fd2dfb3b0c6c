#pragma once
#include <optional>
#include <string_view>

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

// Escape sequences that curses does not know (TERM names another terminal
// than the one in use, e.g. xterm-256color inside tmux) come as ESC and
// their bytes one by one. The keyboard gathers the bytes that came with the
// ESC; these tell when a sequence (the bytes after ESC) is whole and which
// key it stands for. A whole sequence without a meaning gives nothing, so
// that it never reads as ESC and the letters after it.
bool escapeSequenceComplete(std::string_view afterEsc);
std::optional<Key> decodeEscapeSequence(std::string_view afterEsc);

}  // namespace ksd
