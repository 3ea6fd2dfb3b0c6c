#pragma once
#include <string>

namespace ksd {

// Puts the terminal back the way the user had it when the process is ended
// by SIGTERM, SIGINT or SIGHUP (or aborts), where curses cannot be called.
//
// armTerminalRestore saves the terminal modes and installs the handlers; call
// it before initscr so that curses leaves these signals to us. The handler
// writes the restore sequence, sets the saved modes, and ends the process
// with the signal's usual status.
void armTerminalRestore();
// The bytes that undo what the session switched on (alternate screen,
// keypad mode, hidden cursor, colours, ...); copied into a fixed buffer.
void setTerminalRestoreSequence(const std::string& bytes);
// Back to the default handlers (the session has ended normally).
void disarmTerminalRestore();

}  // namespace ksd
