#pragma once
#include "store/file_progress.hpp"
#include "ui/run.hpp"

namespace ksd {

// Row 19 while a file is read or written: the account name from column 21
// and the slot counter at column 57. Handed to the display's progress path,
// which the terminal throttles.
class ProgressLine : public FileProgress {
 public:
  ProgressLine(Run& run, int nameColor) : run_(run), nameColor_(nameColor) {}
  void startAccount(std::string_view name) override;
  void atSlot(int slot) override;

 private:
  Run& run_;
  int nameColor_;
};

}  // namespace ksd
