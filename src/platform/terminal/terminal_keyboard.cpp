#include "platform/terminal/terminal_keyboard.hpp"

#include <stdexcept>

#include "platform/run_error.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/ncurses_wide.hpp"

namespace ksd {
namespace {

// get_wch fails at once, again and again, when the terminal has gone away
// (end of input); a few failures in a row mean it will not come back.
constexpr int kFailuresUntilGone = 100;
constexpr size_t kLongestSequence = 16;

}  // namespace

TerminalKeyboard::TerminalKeyboard(std::shared_ptr<TerminalSession> session,
                                   const std::string& keyLogPath)
    : session_(std::move(session)) {
  if (!keyLogPath.empty()) {
    keyLog_ = std::fopen(keyLogPath.c_str(), "a");
    if (keyLog_ == nullptr) throw std::runtime_error("cannot write the key log " + keyLogPath);
  }
}

TerminalKeyboard::~TerminalKeyboard() {
  if (keyLog_ != nullptr) std::fclose(keyLog_);
}

std::optional<Key> TerminalKeyboard::readOne(bool& failed) {
  wint_t input = 0;
  int kind = get_wch(&input);
  failed = kind == ERR;
  if (failed) return std::nullopt;
  if (kind == KEY_CODE_YES && input == KEY_RESIZE) {
    session_->redraw();
    return std::nullopt;
  }
  std::optional<Key> key = decodeKey({kind == KEY_CODE_YES, static_cast<int>(input)});
  if (key == key::esc()) key = completeEscape();
  if (!session_->fits()) return std::nullopt;
  return key;
}

std::optional<Key> TerminalKeyboard::completeEscape() {
  // curses has waited the ESC delay already, so bytes that are there at
  // once came with the ESC; anything else is put back for the next read.
  nodelay(stdscr, TRUE);
  std::string sequence;
  for (;;) {
    wint_t input = 0;
    int kind = get_wch(&input);
    bool part = kind == OK && input < 0x80 && (!sequence.empty() || input == L'[' || input == L'O');
    if (!part) {
      if (kind == KEY_CODE_YES) ungetch(static_cast<int>(input));
      if (kind == OK) unget_wch(static_cast<wchar_t>(input));
      break;
    }
    sequence += static_cast<char>(input);
    if (escapeSequenceComplete(sequence) || sequence.size() >= kLongestSequence) break;
  }
  nodelay(stdscr, FALSE);
  if (sequence.empty()) return key::esc();
  return decodeEscapeSequence(sequence);
}

void TerminalKeyboard::discardTypeAhead() {
  nodelay(stdscr, TRUE);
  bool failed = false;
  while (readOne(failed), !failed) {
  }
  nodelay(stdscr, FALSE);
}

Key TerminalKeyboard::readKey() {
  int failures = 0;
  while (failures < kFailuresUntilGone) {
    bool failed = false;
    std::optional<Key> key = readOne(failed);
    failures = failed ? failures + 1 : 0;
    if (key) {
      log(*key);
      return *key;
    }
  }
  throw EndOfScript{};
}

void TerminalKeyboard::log(Key key) {
  if (keyLog_ == nullptr) return;
  std::fputs(keyName(key).c_str(), keyLog_);
  std::fputc('\n', keyLog_);
  std::fflush(keyLog_);
}

}  // namespace ksd
