/*
 * Turns text and graphics screens into frames or sixel images for the shared terminal session. Key
 * waits, pauses and progress meet in showText, which takes the displayed page, whichever page is
 * drawn on.
 */
#include "platform/terminal/terminal_display.hpp"

#include "platform/sixel_encoder.hpp"
#include "platform/terminal/sixel_support.hpp"

namespace ksd {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(50);

}  // namespace

void TerminalDisplay::showText(const TextScreen& screen) {
  Frame frame = frameOfPage(screen.displayed());
  frame.cursorRow = screen.cursorRow();
  frame.cursorCol = screen.cursorCol();
  frame.cursorVisible = screen.cursorVisible();
  session_->show(frame);
}

void TerminalDisplay::showForKey(const TextScreen& screen) {
  showText(screen);
}

void TerminalDisplay::showForPause(const TextScreen& screen, int) {
  showText(screen);
}

void TerminalDisplay::showProgress(const TextScreen& screen) {
  // A screen that comes too early is dropped, not queued: after one at 0 ms, one at 40 ms is lost.
  if (!progressDue()) return;
  lastProgress_ = std::chrono::steady_clock::now();
  showText(screen);
}

bool TerminalDisplay::progressDue() const {
  return std::chrono::steady_clock::now() - lastProgress_ >= kProgressInterval;
}

void TerminalDisplay::showGraphics(const GraphicsScreen& graphics) {
  int width = 0, height = 0;
  // A window too small takes the frame path even with sixel, since show keeps the frame for a
  // later resize.
  if (sixel_ && session_->fits() && terminalPixelSize(width, height)) {
    session_->showImage(sixelOfGraphics(graphics, width, height));
  } else {
    session_->show(frameOfGraphics(graphics));
  }
}

}  // namespace ksd
