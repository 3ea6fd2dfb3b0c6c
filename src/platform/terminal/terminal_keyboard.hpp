#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/file_handle.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal/key_decoder.hpp"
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

 protected:
  // Throws EndOfScript when the terminal is gone: nobody is left to answer.
  KeyboardInput readInput() override;
  std::optional<KeyboardInput> readSameBurst() override;

 private:
  enum class Read { input, none };
  // One input from curses into the decoder (a resize is handled here);
  // none when curses had nothing within its timeout or failed.
  Read readOne();
  // Reads one input, waiting for it, and all that came with it; false when
  // nothing came.
  bool readBurst();
  void log(const KeyboardInput& input);

  std::shared_ptr<TerminalSession> session_;
  KeyDecoder decoder_;
  FileHandle keyLog_;
};

}  // namespace ksd
