/*
 * Draws the account name at once but the slot counter only now and then: atSlot keeps the latest
 * number, and showSlot draws and forgets it, so end draws only what is still pending.
 */
#include "store/progress_line.hpp"

#include <string>

#include "ui/screen.hpp"

namespace ksd {
namespace {
constexpr int kRow = 19;
}

void ProgressLine::startAccount(std::string_view name) {
  setColor(run_, nameColor_, 0);
  // The 42 blanks reach column 61 and so also wipe the previous account's counter.
  printAt(run_, kRow, 20, std::string(42, ' '));
  printAt(run_, kRow, 21, name.substr(0, 30));
  slot_.reset();
  run_.platform.display->showProgress(run_.platform.screen);
}

void ProgressLine::atSlot(int slot) {
  slot_ = slot;
  // Asking the clock costs as well: every 64th slot is often enough.
  if (++slotsTold_ % 64 == 0 && run_.platform.display->progressDue()) showSlot();
}

void ProgressLine::end() {
  if (slot_) showSlot();
}

void ProgressLine::showSlot() {
  printAt(run_, kRow, 57, maskNumber(*slot_, "####"));
  slot_.reset();
  run_.platform.display->showProgress(run_.platform.screen);
}

}  // namespace ksd
