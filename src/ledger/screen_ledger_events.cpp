#include "ledger/screen_ledger_events.hpp"

#include "ledger/draw_ledger.hpp"
#include "ledger/ledger_notice.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {

void ScreenLedgerEvents::beforeFold(int account) {
  drawLedger(run_, account, run_.state.account(account).lastSlot, LedgerMode::Ledger);
  showMessageBox(run_, Box::PleaseWait);
  // Folding takes a moment; the terminal otherwise sees the box only at the
  // next key wait, when it is gone.
  run_.platform.display->showProgress(run_.platform.screen);
}

void ScreenLedgerEvents::accountFull(int /*account*/) {
  showLedgerNotice(run_, accountFullNotice());
}

void ScreenLedgerEvents::bookingDueDate(const std::string& date) {
  setColor(run_, 11, 1);
  printAt(run_, 23, 6, date);
}

}  // namespace ksd
