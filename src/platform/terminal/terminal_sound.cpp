#include "platform/terminal/terminal_sound.hpp"

#include <chrono>
#include <thread>

namespace ksd {

void TerminalSound::tone(int hertz, double ticks) {
  if (!enabled_ || hertz >= kHighestWarningHertz) return;
  session_->bell();
  // The tone lasts as long as it would have; two warnings in a row stay two.
  std::this_thread::sleep_for(std::chrono::duration<double>(ticks * kTickSeconds));
}

void TerminalSound::pause(int seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

}  // namespace ksd
