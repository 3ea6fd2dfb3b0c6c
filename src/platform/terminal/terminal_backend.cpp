/*
 * Builds the display, keyboard and sound of a platform around one shared terminal session, and can
 * end that session early.
 */
#include "platform/terminal/terminal_backend.hpp"

#include "platform/platform.hpp"
#include "platform/terminal/sixel_support.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_keyboard.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "platform/terminal/terminal_sound.hpp"

namespace ksd {

void makeTerminalPlatformParts(Platform& platform, const TerminalOptions& options) {
  // The terminal is asked before curses takes it over.
  bool sixel = options.graphics == GraphicsMode::Sixel ||
               (options.graphics == GraphicsMode::Auto && terminalAnswersSixel());
  // current() itself keeps only a weak reference, so this pointer holds the session alive until
  // the parts own it.
  auto session = TerminalSession::current();
  platform.display = std::make_unique<TerminalDisplay>(session, sixel);
  platform.keyboard = std::make_unique<TerminalKeyboard>(session, options.keyLogPath);
  platform.sound = std::make_unique<TerminalSound>(session, options.sound);
}

void restoreTerminal() {
  // The parts may still hold the session; once inactive it draws nothing.
  TerminalSession::endCurrent();
}

}  // namespace ksd
