#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/terminal/color_mapping.hpp"
#include "platform/terminal/frame_painter.hpp"
#include "platform/terminal/terminal_frame.hpp"

namespace ksd {

// The program's time on the terminal: curses is set up when the session
// begins and the terminal restored when it ends. The display, keyboard and
// sound of a platform share one session; there is at most one at a time.
class TerminalSession {
 public:
  // The running session, or a new one. Throws std::runtime_error when the
  // terminal cannot be used.
  static std::shared_ptr<TerminalSession> current();
  // Ends the running session, if there is one (before a fatal message).
  static void endCurrent();

  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Shows a frame and keeps it for redrawing after a resize.
  void show(const Frame& frame);
  // Shows an image (sixel bytes) over the cleared window; the next frame
  // repaints every cell.
  void showImage(const std::string& sixel);
  // Draws the kept frame again for the new window size.
  void redraw();
  void bell();
  void end();
  // Whether the window holds the 80x25 screen.
  bool fits() const;

 private:
  void begin();
  void draw();
  void drawTooSmall();

  Frame frame_;
  // Frames are painted by our own painter; curses reads the keys, knows the
  // window size and draws the too-small notice.
  std::optional<FramePainter> painter_;
  bool active_ = false;
  bool imageShown_ = false;
};

}  // namespace ksd
