#include "platform/terminal/window_size.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ksd {
namespace {

// Curses keeps the size in 16 bits and three cell arrays of the window's
// size: a window of 32,768 rows makes it fail, and a resize to one crashes
// it. Nothing beyond 80x25 is drawn, so a larger window handed over clipped
// shows the same.
constexpr int kMostRows = 256;
constexpr int kMostCols = 512;

}  // namespace

std::optional<WindowSize> windowSizeForCurses() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return std::nullopt;
  return WindowSize{std::min<int>(ws.ws_row, kMostRows), std::min<int>(ws.ws_col, kMostCols)};
}

void tellCursesWindowSize(const WindowSize& size) {
  // Curses takes these before the size the terminal reports.
  ::setenv("LINES", std::to_string(size.rows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(size.cols).c_str(), 1);
}

}  // namespace ksd
