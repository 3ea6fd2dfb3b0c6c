#pragma once
#include <cstdint>

namespace ksd {

// Free memory as the program measures it. A modern machine has far more than
// the tables need, so the measure is a notional DOS-sized budget minus what the
// open file's texts take; it is the same on every machine, and a 64-bit value
// that never wraps.
class Memory {
 public:
  static constexpr int64_t kBudget = 600000;
  // Each used slot costs its text bytes plus this much.
  static constexpr int64_t kSlotOverhead = 8;

  static int64_t freeBytes(int64_t fileBytes) {
    int64_t free = kBudget - fileBytes;
    return free < 0 ? 0 : free;
  }
};

}  // namespace ksd
