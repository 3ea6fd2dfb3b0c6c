#pragma once
#include <memory>

#include "platform/sound.hpp"
#include "platform/terminal/terminal_session.hpp"

namespace ksd {

// A terminal has only its bell: warning tones ring it, clicks stay silent.
class TerminalSound : public Sound {
 public:
  TerminalSound(std::shared_ptr<TerminalSession> session, bool enabled)
      : session_(std::move(session)), enabled_(enabled) {}
  void tone(int hertz, double ticks) override;
  void pause(int seconds) override;

 private:
  std::shared_ptr<TerminalSession> session_;
  bool enabled_;
};

// Tones below this are warnings; the key clicks lie above.
inline constexpr int kHighestWarningHertz = 3000;

}  // namespace ksd
