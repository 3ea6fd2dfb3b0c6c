#include <string>
#include <utility>

#include "ledger/amount_input.hpp"
#include "ledger/booking_key.hpp"
#include "ledger/booking_text.hpp"
#include "ledger/date_input.hpp"
#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/entry_range.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/step_labels.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kInputRow = 24;

void showLineToChange(Run& run, int number, const EntrySlot& slot) {
  setColor(run, 12, 0);
  blankRow(run, 25);
  printAt(run, 25, 25, cp("ENTER = Alten Wert übernehmen"));
  setColor(run, 1, 7);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += cp("═");
  printAt(run, 22, 1, rule);
  setForeground(run, 15);
  printAt(run, 23, 1, maskNumber(number, "####"));
  printAt(run, 23, 6, slot.date);
  printAt(run, 23, 15, slot.text);
  printAt(run, 23, 45, slot.key);
  showAmount(run, 23, slot.amount < 0 ? 60 : 49, slot.amount);
}

// A new key letter replaces the first character only; the repetition digits
// stay, and an empty key field has no character to replace.
void changeKey(Run& run, int account, std::string& key) {
  const std::string typed = enterBookingKey(run, kInputRow, account, key);
  if (typed != key && !key.empty() && !typed.empty()) key[0] = typed[0];
}

// Each field is stored as soon as it is entered, before the next field waits
// for a key; only a new value counts as a change.
template <class T>
void store(RunState& state, int account, int slot, T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  state.noteChange(account, slot, slot);
}

// Takes the line out and puts it back by its new date. Unlike removeEntry
// this never empties the account, so an only line keeps its standing orders.
void moveToDate(RunState& state, int account, int slot) {
  Account& a = state.account(account);
  copySlot(state, account, a.slotLimit(), slot);
  for (int k = slot; k < a.lastSlot; ++k) copySlot(state, account, k, k + 1);
  a.slot(a.lastSlot).clear();
  state.noteChange(account, a.lastSlot, a.lastSlot);
  --a.lastSlot;
  a.textIndex.remove(a.workSlot().text);  // insertByDate counts it again
  insertByDate(state, account, dateNumber(a.workSlot().date));
}

void changeLine(Run& run, int account, LedgerMode mode, const EntryRange& range, int number) {
  const int s = range.base + number;
  EditStep step(run, account);
  EntrySlot& slot = run.state.account(account).slot(s);
  showLineToChange(run, number, slot);

  const DateRule rule =
      mode == LedgerMode::Ledger ? DateRule::NotAfterWorkingDate : DateRule::AfterWorkingDate;
  const std::string date = enterDate(run, rule, kInputRow, slot.date);
  const bool dateChanged = date != slot.date;
  store(run.state, account, s, slot.date, date);
  const Account& a = run.state.account(account);
  replaceLineText(run.state, account, s,
                  enterBookingText(run, false, slot.text, &a.bookingTexts()));
  if (slot.amount != 0) {
    std::string key = slot.key;
    changeKey(run, account, key);
    store(run.state, account, s, slot.key, std::move(key));
    const int64_t amount = enterAmount(run, kInputRow, 46);
    if (amount != 0) store(run.state, account, s, slot.amount, amount);
  }
  step.setLabel(lineLabel(run.state,
                          cp(mode == LedgerMode::Ledger ? "Änderung" : "Änderung Dauerauftrag"),
                          number, slot));
  if (mode == LedgerMode::Ledger && dateChanged) moveToDate(run.state, account, s);
}

}  // namespace

void changeEntries(Run& run, int account, LedgerMode mode, int last) {
  for (;;) {
    drawLedger(run, account, last, mode);
    setColor(run, 12, 0);
    const int x = numberInput(run, cp("Welche Buchung ändern   ( ENTER = Keine )  "), 24, 2, true);
    const EntryRange range = entryRange(run.state.account(account), mode);
    if (!range.holds(x)) return;
    changeLine(run, account, mode, range, x);
  }
}

}  // namespace ksd
