#pragma once
#include <chrono>
#include <memory>

#include "platform/display.hpp"
#include "platform/terminal/terminal_session.hpp"

namespace ksd {

class TerminalDisplay : public Display {
 public:
  // sixel: show graphics screens as images instead of in the cell grid.
  TerminalDisplay(std::shared_ptr<TerminalSession> session, bool sixel)
      : session_(std::move(session)), sixel_(sixel) {}

  void showForKey(const TextScreen& screen) override;
  void showForPause(const TextScreen& screen, int seconds) override;
  // Progress counters print thousands of times while a file loads; the
  // terminal sees them at most every 50 ms.
  void showProgress(const TextScreen& screen) override;
  bool progressDue() const override;
  void showGraphics(const GraphicsScreen& graphics) override;

 private:
  void showText(const TextScreen& screen);

  std::shared_ptr<TerminalSession> session_;
  std::chrono::steady_clock::time_point lastProgress_{};
  bool sixel_ = false;
};

}  // namespace ksd
