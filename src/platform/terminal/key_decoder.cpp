#include "platform/terminal/key_decoder.hpp"

#include "platform/cp437.hpp"
#include "platform/terminal/ncurses_wide.hpp"
#include "platform/transliteration.hpp"

namespace ksd {
namespace {

constexpr int kEsc = 27;
constexpr size_t kLongestSequence = 16;
// Longer than any field; a paste past it is cut rather than kept in memory.
constexpr size_t kLongestPaste = 256;
constexpr std::string_view kPasteStart = "[200~";
constexpr std::string_view kPasteEnd = "[201~";

bool isPrintableAscii(int ch) {
  return ch >= 0x20 && ch < 0x7F;
}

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

std::optional<KeyboardInput> decodeCharacter(int ch) {
  switch (ch) {
    case 0:
      return std::nullopt;  // a NUL would read as the start of an extended key
    case 10:
    case 13:
      return KeyboardInput::ofKey(key::enter());
    case 8:
    case 127:
      return KeyboardInput::ofKey(key::backspace());
    default:
      break;
  }
  if (ch < 0x20) return KeyboardInput::ofKey(Key(static_cast<char>(ch)));
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  if (byte >= 0) return KeyboardInput::ofKey(Key(static_cast<char>(byte)));
  std::string text = transliterateToCp437(static_cast<char32_t>(ch));
  if (text.empty()) return KeyboardInput::refusal();
  return KeyboardInput::ofText(std::move(text));
}

// A character of a paste in code page 437: control characters (line ends
// too) are dropped, so that a paste never works as keys.
std::string pastedCharacter(int ch) {
  if (ch < 0x20 || ch == 127) return {};
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  if (byte >= 0) return std::string(1, static_cast<char>(byte));
  return transliterateToCp437(static_cast<char32_t>(ch));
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

std::optional<KeyboardInput> decodeKey(CursesInput input) {
  if (!input.isKeyCode) return decodeCharacter(input.value);
  if (auto key = decodeKeyCode(input.value)) return KeyboardInput::ofKey(*key);
  return std::nullopt;
}

void KeyDecoder::feed(CursesInput input) {
  if (pasting_) return feedPasted(input);
  if (escapeOpen_) return feedEscape(input);
  if (!input.isKeyCode && input.value == kEsc) {
    escapeOpen_ = true;
    escape_.clear();
    return;
  }
  if (auto decoded = decodeKey(input)) ready_.push_back(std::move(*decoded));
}

void KeyDecoder::feedEscape(CursesInput input) {
  const int ch = input.value;
  const bool inSequence = !escape_.empty();
  if (!input.isKeyCode && isPrintableAscii(ch) && (inSequence || ch == '[' || ch == 'O')) {
    escape_ += static_cast<char>(ch);
    if (!escapeSequenceComplete(escape_) && escape_.size() < kLongestSequence) return;
    if (escape_ == kPasteStart) {
      pasting_ = true;
      pasteDropped_ = false;
      pasted_.clear();
    } else if (auto key = decodeEscapeSequence(escape_)) {
      ready_.push_back(KeyboardInput::ofKey(*key));
    }
    closeEscape();
    return;
  }
  if (!inSequence && !input.isKeyCode && isPrintableAscii(ch)) {
    // ALT+character as the terminal sends it; only letters and digits are
    // keys of the PC, other characters with ALT mean nothing.
    Key alt = ch >= '0' && ch <= '9' ? key::alt(ch - '0') : key::altLetter(static_cast<char>(ch));
    if (!alt.isNone()) ready_.push_back(KeyboardInput::ofKey(alt));
    closeEscape();
    return;
  }
  // Anything else ends the ESC: a lone ESC stays ESC, a broken sequence is
  // dropped, and the input counts by itself.
  if (!inSequence) ready_.push_back(KeyboardInput::ofKey(key::esc()));
  closeEscape();
  feed(input);
}

void KeyDecoder::feedPasted(CursesInput input) {
  if (input.isKeyCode) return;
  if (escapeOpen_) {
    if (input.value < 0x80) {
      escape_ += static_cast<char>(input.value);
      if (escape_ == kPasteEnd) return endPaste();
      if (kPasteEnd.starts_with(escape_)) return;
    }
    // Not the end after all: the bytes after the ESC were pasted text.
    std::string bytes = escape_;
    closeEscape();
    for (char c : bytes) feedPasted({false, static_cast<unsigned char>(c)});
    if (input.value >= 0x80) feedPasted(input);
    return;
  }
  if (input.value == kEsc) {
    escapeOpen_ = true;
    escape_.clear();
    return;
  }
  if (pasted_.size() < kLongestPaste) pasted_ += pastedCharacter(input.value);
}

void KeyDecoder::closeEscape() {
  escapeOpen_ = false;
  escape_.clear();
}

void KeyDecoder::endBurst() {
  if (pasting_ || !escapeOpen_) return;
  if (escape_.empty()) ready_.push_back(KeyboardInput::ofKey(key::esc()));
  if (escape_ == "O") ready_.push_back(KeyboardInput::ofKey(key::altLetter('O')));
  closeEscape();
}

void KeyDecoder::endPaste() {
  if (!pasting_) return;
  pasting_ = false;
  closeEscape();
  if (!pasteDropped_ && !pasted_.empty()) ready_.push_back(KeyboardInput::ofText(pasted_));
  pasted_.clear();
}

void KeyDecoder::discard() {
  ready_.clear();
  if (pasting_) pasteDropped_ = true;
}

std::optional<KeyboardInput> KeyDecoder::take() {
  if (ready_.empty()) return std::nullopt;
  KeyboardInput next = std::move(ready_.front());
  ready_.pop_front();
  return next;
}

}  // namespace ksd
