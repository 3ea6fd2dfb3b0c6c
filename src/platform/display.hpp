#pragma once
#include "platform/graphics_screen.hpp"
#include "platform/text_screen.hpp"

namespace ksd {

// Where the screen goes: the terminal, or a record of a headless run. The
// program hands over the display page only when it waits for a key, pauses or
// shows progress.
class Display {
 public:
  virtual ~Display() = default;
  // Before a key wait.
  virtual void showForKey(const TextScreen& screen) = 0;
  // Before a timed pause of the given seconds.
  virtual void showForPause(const TextScreen& screen, int seconds) = 0;
  // Progress output inside long loops; a backend may drop calls that come
  // too soon after the last one.
  virtual void showProgress(const TextScreen& screen) = 0;
  // Whether showProgress would show anything now, so that a loop draws its
  // progress only then.
  virtual bool progressDue() const = 0;
  // Before a key wait on the graphics screen.
  virtual void showGraphics(const GraphicsScreen& graphics) = 0;
};

}  // namespace ksd
