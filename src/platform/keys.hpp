#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// A key in the program's own encoding: one character (code page 437), or a
// NUL followed by the scan code for an extended key.
using Key = std::string;

namespace key {
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kTab = 9;
inline constexpr char kBackspace = 8;

inline Key extended(int scan) {
  return Key{'\0', static_cast<char>(scan)};
}
inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanAlt1 = 120;  // ALT+1..ALT+9 are 120..128, ALT+0 is 129

inline Key enter() {
  return Key(1, kEnter);
}
inline Key esc() {
  return Key(1, kEsc);
}
inline Key backspace() {
  return Key(1, kBackspace);
}
inline Key f(int n) {
  return extended(kScanF1 + n - 1);
}
inline Key home() {
  return extended(kScanHome);
}
inline Key end() {
  return extended(kScanEnd);
}
inline Key up() {
  return extended(kScanUp);
}
inline Key down() {
  return extended(kScanDown);
}
inline Key left() {
  return extended(kScanLeft);
}
inline Key right() {
  return extended(kScanRight);
}
inline Key pgUp() {
  return extended(kScanPgUp);
}
inline Key pgDn() {
  return extended(kScanPgDn);
}
inline Key ins() {
  return extended(kScanIns);
}
inline Key del() {
  return extended(kScanDel);
}
// ALT+digit: d = 1..9, 0 for ALT+0.
inline Key alt(int digit) {
  return extended(digit == 0 ? 129 : kScanAlt1 + digit - 1);
}
// ALT+letter (A..Z, either case) with the PC's scan code of the letter's key;
// no screen gives it a meaning. Empty for anything else.
Key altLetter(char letter);

inline bool isExtended(const Key& k) {
  return k.size() == 2 && k[0] == '\0';
}
inline int scanCode(const Key& k) {
  return isExtended(k) ? static_cast<unsigned char>(k[1]) : -1;
}
// 1..10 for F1..F10, else 0.
inline int functionNumber(const Key& k) {
  int s = scanCode(k);
  return s >= kScanF1 && s < kScanF1 + 10 ? s - kScanF1 + 1 : 0;
}
// The digit of ALT+digit (0..9), or -1.
inline int altDigit(const Key& k) {
  int s = scanCode(k);
  if (s >= kScanAlt1 && s <= kScanAlt1 + 8) return s - kScanAlt1 + 1;
  return s == 129 ? 0 : -1;
}
}  // namespace key

// The one table of key names, shared by the key-script parser, the screens
// record and debug output: ENTER ESC TAB BKSP DEL INS HOME END PGUP PGDN UP
// DOWN LEFT RIGHT F1..F10 ALT+1..ALT+0.
std::optional<Key> keyFromName(std::string_view name);
// The name of a key, or the UTF-8 text of an ordinary character.
std::string keyName(const Key& k);

// Parses a key script: whitespace-separated tokens; named keys; a token in
// double quotes types its characters (UTF-8, with \" and \\ inside); any other
// single character is typed as itself. Throws std::invalid_argument with a
// message naming the bad token.
std::vector<Key> parseKeyScript(std::string_view script);

}  // namespace ksd
