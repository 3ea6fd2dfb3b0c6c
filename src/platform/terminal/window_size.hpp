#pragma once
#include <optional>

namespace ksd {

// The terminal window's size as curses is to see it.
struct WindowSize {
  int rows = 0;
  int cols = 0;
};

// The window's size as the terminal reports it, clipped to what curses can
// hold; none when the terminal does not tell.
std::optional<WindowSize> windowSizeForCurses();

// Makes curses take `size` for the window wherever it asks for the size
// itself (at its start and at a resize signal).
void tellCursesWindowSize(const WindowSize& size);

}  // namespace ksd
