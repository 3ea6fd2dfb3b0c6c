#pragma once
#include "platform/backend.hpp"

namespace ksd {

// The display, keyboard and sound of a platform on the terminal (ncursesw).
// They share one terminal session, which ends (the terminal restored) when
// the last of them is destroyed. Throws std::runtime_error when the terminal
// cannot be used.
void makeTerminalPlatformParts(Platform& platform, const TerminalOptions& options);

// Restores the terminal at once, so that a fatal message can be printed;
// does nothing when no terminal session is running.
void restoreTerminal();

}  // namespace ksd
