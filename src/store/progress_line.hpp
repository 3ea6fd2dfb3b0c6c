#pragma once
#include <optional>

#include "store/file_progress.hpp"
#include "ui/run.hpp"

namespace ksd {

// Row 19 while a file is read or written: the account name from column 21
// and the slot counter at column 57. Handed to the display's progress path,
// which the terminal throttles; the counter is formatted only when the
// display would show it, and at the end, so that the screen holds the last.
class ProgressLine : public FileProgress {
 public:
  ProgressLine(Run& run, int nameColor) : run_(run), nameColor_(nameColor) {}
  void startAccount(std::string_view name) override;
  void atSlot(int slot) override;
  void end() override;

 private:
  void showSlot();

  Run& run_;
  int nameColor_;
  std::optional<int> slot_;  // the last slot told, not yet drawn
  unsigned slotsTold_ = 0;
};

}  // namespace ksd
