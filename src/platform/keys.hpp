#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// A key in the program's own encoding: one character (code page 437), or an
// extended key by its scan code (the NUL + scan code pair of the keyboard).
// A value type, so that a typo in a key is a compile error and keys can be
// switched on through code().
class Key {
 public:
  // No key: what a search for a key finds when there is none.
  constexpr Key() = default;
  constexpr explicit Key(char c) : code_(static_cast<unsigned char>(c)) {}
  static constexpr Key extended(int scan) {
    Key k;
    k.code_ = static_cast<uint16_t>(kExtended | (scan & 0xff));
    return k;
  }

  constexpr bool isNone() const { return code_ == kNone; }
  constexpr bool isExtended() const { return (code_ & kExtended) != 0 && !isNone(); }
  constexpr bool isCharacter() const { return code_ < kExtended; }
  // The typed character, or NUL for an extended key and for no key.
  constexpr char character() const { return isCharacter() ? static_cast<char>(code_) : '\0'; }
  // The scan code of an extended key, else -1.
  constexpr int scanCode() const { return isExtended() ? code_ & 0xff : -1; }
  // One number per key, for switch statements.
  constexpr int code() const { return code_; }

  friend constexpr bool operator==(Key, Key) = default;

 private:
  static constexpr uint16_t kExtended = 0x100;
  static constexpr uint16_t kNone = 0x200;
  uint16_t code_ = kNone;
};

namespace key {
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kTab = 9;
inline constexpr char kBackspace = 8;

constexpr Key extended(int scan) {
  return Key::extended(scan);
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

constexpr Key enter() {
  return Key(kEnter);
}
constexpr Key esc() {
  return Key(kEsc);
}
constexpr Key tab() {
  return Key(kTab);
}
constexpr Key backspace() {
  return Key(kBackspace);
}
constexpr Key f(int n) {
  return extended(kScanF1 + n - 1);
}
constexpr Key home() {
  return extended(kScanHome);
}
constexpr Key end() {
  return extended(kScanEnd);
}
constexpr Key up() {
  return extended(kScanUp);
}
constexpr Key down() {
  return extended(kScanDown);
}
constexpr Key left() {
  return extended(kScanLeft);
}
constexpr Key right() {
  return extended(kScanRight);
}
constexpr Key pgUp() {
  return extended(kScanPgUp);
}
constexpr Key pgDn() {
  return extended(kScanPgDn);
}
constexpr Key ins() {
  return extended(kScanIns);
}
constexpr Key del() {
  return extended(kScanDel);
}
// ALT+digit: d = 1..9, 0 for ALT+0.
constexpr Key alt(int digit) {
  return extended(digit == 0 ? 129 : kScanAlt1 + digit - 1);
}
// ALT+letter (A..Z, either case) with the PC's scan code of the letter's key;
// no screen gives it a meaning. No key for anything else.
Key altLetter(char letter);

constexpr bool isExtended(Key k) {
  return k.isExtended();
}
constexpr int scanCode(Key k) {
  return k.scanCode();
}
// 1..10 for F1..F10, else 0.
constexpr int functionNumber(Key k) {
  int s = scanCode(k);
  return s >= kScanF1 && s < kScanF1 + 10 ? s - kScanF1 + 1 : 0;
}
// The digit of ALT+digit (0..9), or -1.
constexpr int altDigit(Key k) {
  int s = scanCode(k);
  if (s >= kScanAlt1 && s <= kScanAlt1 + 8) return s - kScanAlt1 + 1;
  return s == 129 ? 0 : -1;
}
}  // namespace key

// The one table of key names, shared by the key-script parser, the screens
// record and debug output: ENTER ESC TAB BKSP DEL INS HOME END PGUP PGDN UP
// DOWN LEFT RIGHT F1..F10 ALT+1..ALT+0 ALT+A..ALT+Z.
std::optional<Key> keyFromName(std::string_view name);
// The name of a key, or the UTF-8 text of an ordinary character.
std::string keyName(Key k);

// Parses a key script: whitespace-separated tokens; named keys; a token in
// double quotes types its characters (UTF-8, with \" and \\ inside; one that
// code page 437 lacks as its transliteration, else as a question mark); any other
// single character is typed as itself. Throws std::invalid_argument with a
// message naming the bad token.
std::vector<Key> parseKeyScript(std::string_view script);

}  // namespace ksd
