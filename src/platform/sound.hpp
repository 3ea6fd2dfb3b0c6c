#pragma once
#include <string>
#include <vector>

namespace ksd {

// A clock tick of the PC timer: 1/18.2 second.
inline constexpr double kTickSeconds = 1.0 / 18.2;

struct Tone {
  int hertz;
  double ticks;
  bool operator==(const Tone&) const = default;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void tone(int hertz, double ticks) = 0;
  // Waits whole seconds (the screen was shown before).
  virtual void pause(int seconds) = 0;
};

// Keeps what was played; used headless and in tests. Pauses do not sleep.
class RecordingSound : public Sound {
 public:
  void tone(int hertz, double ticks) override { tones.push_back({hertz, ticks}); }
  void pause(int seconds) override { pauses.push_back(seconds); }
  std::vector<Tone> tones;
  std::vector<int> pauses;
};

}  // namespace ksd
