#include "platform/terminal/key_decoder.hpp"

#include "platform/cp437.hpp"
#include "platform/terminal/ncurses_wide.hpp"

namespace ksd {
namespace {

std::optional<Key> decodeKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::f(code - KEY_F(1) + 1);
  if (code >= altDigitCode(0) && code <= altDigitCode(9)) return key::alt(code - altDigitCode(0));
  switch (code) {
    case KEY_UP:
      return key::up();
    case KEY_DOWN:
      return key::down();
    case KEY_LEFT:
      return key::left();
    case KEY_RIGHT:
      return key::right();
    // Keypad corners and the vt220 names stand for the same keys on some
    // terminals.
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return key::home();
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return key::end();
    case KEY_PPAGE:
    case KEY_A3:
      return key::pgUp();
    case KEY_NPAGE:
    case KEY_C3:
      return key::pgDn();
    case KEY_IC:
      return key::ins();
    case KEY_DC:
      return key::del();
    case KEY_BACKSPACE:
      return key::backspace();
    case KEY_ENTER:
      return key::enter();
    default:
      return std::nullopt;
  }
}

std::optional<Key> decodeCharacter(int ch) {
  switch (ch) {
    case 0:
      return std::nullopt;  // a NUL would read as the start of an extended key
    case 10:
    case 13:
      return key::enter();
    case 8:
    case 127:
      return key::backspace();
    default:
      break;
  }
  if (ch < 0x20) return Key(1, static_cast<char>(ch));
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  if (byte < 0) return std::nullopt;
  return Key(1, static_cast<char>(byte));
}

}  // namespace

int altDigitCode(int digit) {
  return KEY_MAX + 1 + digit;
}

std::optional<Key> decodeKey(CursesInput input) {
  return input.isKeyCode ? decodeKeyCode(input.value) : decodeCharacter(input.value);
}

}  // namespace ksd
