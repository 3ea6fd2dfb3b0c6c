#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/keyboard.hpp"
#include "platform/terminal/terminal_session.hpp"

namespace ksd {

// Keys from the terminal. A resize is handled here (the screen is drawn
// again for the new size) and never reaches the program. While the window is
// too small to show the screen, keys are dropped: nobody should answer a
// question they cannot see.
class TerminalKeyboard : public Keyboard {
 public:
  // keyLogPath: when not empty, the name of every key read is appended there.
  TerminalKeyboard(std::shared_ptr<TerminalSession> session, const std::string& keyLogPath);
  ~TerminalKeyboard() override;

  void discardTypeAhead() override;
  // Throws EndOfScript when the terminal is gone: nobody is left to answer.
  Key readKey() override;

 private:
  // One input from curses: a key, nothing (no key meant here, or a resize),
  // or std::nullopt with `failed` set when curses reported an error.
  std::optional<Key> readOne(bool& failed);
  // After an ESC: the rest of an escape sequence curses did not know, if
  // its bytes came with the ESC.
  std::optional<Key> completeEscape();
  void log(Key key);

  std::shared_ptr<TerminalSession> session_;
  std::FILE* keyLog_ = nullptr;
};

}  // namespace ksd
