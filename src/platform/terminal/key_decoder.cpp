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
  if (ch < 0x20) return Key(static_cast<char>(ch));
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  if (byte < 0) return std::nullopt;
  return Key(static_cast<char>(byte));
}

struct NamedSequence {
  std::string_view afterEsc;
  Key (*key)();
};

Key f1() {
  return key::f(1);
}
Key f2() {
  return key::f(2);
}
Key f3() {
  return key::f(3);
}
Key f4() {
  return key::f(4);
}
Key f5() {
  return key::f(5);
}
Key f6() {
  return key::f(6);
}
Key f7() {
  return key::f(7);
}
Key f8() {
  return key::f(8);
}
Key f9() {
  return key::f(9);
}
Key f10() {
  return key::f(10);
}

// The sequences of xterm, vt220, rxvt and the Linux console.
constexpr NamedSequence kSequences[] = {
    {"[A", key::up},   {"[B", key::down}, {"[C", key::right}, {"[D", key::left},
    {"OA", key::up},   {"OB", key::down}, {"OC", key::right}, {"OD", key::left},
    {"[H", key::home}, {"OH", key::home}, {"[1~", key::home}, {"[7~", key::home},
    {"[F", key::end},  {"OF", key::end},  {"[4~", key::end},  {"[8~", key::end},
    {"[2~", key::ins}, {"[3~", key::del}, {"[5~", key::pgUp}, {"[6~", key::pgDn},
    {"OP", f1},        {"OQ", f2},        {"OR", f3},         {"OS", f4},
    {"[11~", f1},      {"[12~", f2},      {"[13~", f3},       {"[14~", f4},
    {"[[A", f1},       {"[[B", f2},       {"[[C", f3},        {"[[D", f4},
    {"[[E", f5},       {"[15~", f5},      {"[17~", f6},       {"[18~", f7},
    {"[19~", f8},      {"[20~", f9},      {"[21~", f10},
};

}  // namespace

bool escapeSequenceComplete(std::string_view s) {
  if (s.size() < 2) return false;
  if (s[0] == 'O') return true;
  if (s[0] != '[') return true;
  if (s[1] == '[') return s.size() >= 3;  // the Linux console's F1..F5
  auto last = static_cast<unsigned char>(s.back());
  return last >= 0x40 && last <= 0x7E;  // the final byte of a control sequence
}

std::optional<Key> decodeEscapeSequence(std::string_view s) {
  for (const auto& named : kSequences)
    if (named.afterEsc == s) return named.key();
  return std::nullopt;
}

int altDigitCode(int digit) {
  return KEY_MAX + 1 + digit;
}

std::optional<Key> decodeKey(CursesInput input) {
  return input.isKeyCode ? decodeKeyCode(input.value) : decodeCharacter(input.value);
}

}  // namespace ksd
