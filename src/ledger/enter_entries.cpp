#include "ledger/enter_entries.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "ledger/amount_input.hpp"
#include "ledger/booking_key.hpp"
#include "ledger/booking_text.hpp"
#include "ledger/date_input.hpp"
#include "ledger/draw_ledger.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/linked_transfer.hpp"
#include "ledger/screen_ledger_events.hpp"
#include "ledger/step_labels.hpp"
#include "model/account.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kInputRow = 24;

// One line as the dialog has built it, and where its second half goes.
struct NewLine {
  EntrySlot slot;
  std::optional<TransferTarget> target;
};

bool isStandingFull(const Account& a) {
  return a.standingCount >= kMaxStanding;
}

void showEntryNumber(Run& run, const Account& a, LedgerMode mode) {
  setColor(run, 15, 7);
  const int next = std::max(a.lastSlot + 1, kFirstLedgerSlot);
  printAt(run, 23, 1,
          mode == LedgerMode::Ledger ? maskNumber(next - kCarryForwardSlot, "####") : cp(" VB"));
}

// Key field and preset text of a booking; a full standing list makes a
// booking with repetitions an ordinary one.
std::string askKeyField(Run& run, int account, std::string& preset) {
  const std::string key = enterBookingKey(run, kInputRow, account, "-");
  const Account& a = run.state.account(account);
  preset = isKeyLetter(key) ? a.keyTexts[static_cast<size_t>(key[0] - 'A')] : std::string();
  std::string field = enterRepetitions(run, kInputRow, key);
  if (isStandingFull(a) && repetitionsPerYear(field) > 0) {
    showMessageBox(run, Box::StandingListFull);
    field = field.substr(0, 1);
  }
  return field;
}

bool confirmed(Run& run) {
  setColor(run, 12, 0);
  blankRow(run, 24);
  blankRow(run, 25);
  printAt(run, 25, 10, cp("Alle Eingaben richtig  ?    "));
  setForeground(run, 13);
  print(run, cp("> ENTER < = JA      > ESC < = NEIN"));
  for (;;) {
    Key k = waitKey(run);
    if (k == key::enter()) return true;
    if (k == key::esc()) return false;
  }
}

// Puts one half into an account: into the standing list (booked at once for
// every due date up to the working date) or into the ledger by date. False
// when the ledger refused it.
bool storeHalf(Run& run, int account, const EntrySlot& line, bool standing) {
  ScreenLedgerEvents events(run);
  RunState& state = run.state;
  Account& a = state.account(account);
  a.workSlot() = line;
  const int32_t d = dateNumber(line.date);
  if (!standing) return insertByDate(state, account, d, &events) != InsertOutcome::AccountFull;
  showMessageBox(run, Box::PleaseWait);
  run.platform.display->showProgress(run.platform.screen);
  a.slot(++a.standingCount) = line;
  state.noteChange(account, a.standingCount, a.standingCount);
  if (d <= state.workingDateNumber) bookDueEntries(state, account, a.standingCount, d, &events);
  return true;
}

// Stores the line and its linked half. Every standing store needs room in
// its list first: in Ledger mode both halves then become ordinary bookings,
// in StandingEntry mode nothing is stored.
void storeLine(Run& run, int account, LedgerMode mode, NewLine line) {
  RunState& state = run.state;
  bool standing = mode == LedgerMode::StandingEntry || repetitionsPerYear(line.slot.key) > 0;
  if (standing && (isStandingFull(state.account(account)) ||
                   (line.target && isStandingFull(state.account(line.target->account))))) {
    showMessageBox(run, Box::StandingListFull);
    if (mode == LedgerMode::StandingEntry) return;
    line.slot.key = line.slot.key.substr(0, 1);
    standing = false;
  }
  if (!storeHalf(run, account, line.slot, standing) || !line.target) return;
  EntrySlot other = line.slot;
  if (line.target->exchangeSign) other.amount = -other.amount;
  storeHalf(run, line.target->account, other, standing);
}

// Asks for one line; nullopt when the amount was left empty.
std::optional<NewLine> askLine(Run& run, int account, LedgerMode mode, EntryKind kind) {
  const bool booking = kind == EntryKind::Booking;
  setColor(run, 13, 0);
  blankRow(run, 25);
  printAt(run, 25, 25, cp("> ENTER <  =  ENDE  Eingabe"));
  NewLine line;
  line.slot.amount = booking ? enterAmount(run, kInputRow, 46) : 0;
  setBackground(run, 0);
  blankRow(run, 25);
  if (booking && line.slot.amount == 0) return std::nullopt;

  const DateRule rule =
      mode == LedgerMode::Ledger ? DateRule::NotAfterWorkingDate : DateRule::AfterWorkingDate;
  line.slot.date = enterDate(run, rule, kInputRow, run.state.workingDate);
  std::string preset;
  if (booking) line.slot.key = askKeyField(run, account, preset);
  line.slot.text =
      enterBookingText(run, booking, preset, &run.state.account(account).bookingTexts());

  if (line.slot.text.starts_with('#')) {
    line.target = askTransferTarget(run, account);
    // Without a second half the marker would hide the line from the sums.
    if (!line.target || !line.target->exchangeSign) {
      line.slot.text = withoutTransferMarker(line.slot.text);
    }
  }
  return line;
}

// The number a new ledger line got: the last line equal to it, since a line
// goes after every line of its date.
int numberOf(const Account& a, const EntrySlot& line) {
  for (int s = a.lastSlot; s >= kFirstLedgerSlot; --s) {
    const EntrySlot& e = a.slot(s);
    if (e.date == line.date && e.text == line.text && e.key == line.key && e.amount == line.amount)
      return s - kCarryForwardSlot;
  }
  return 0;
}

std::string entryLabel(const RunState& state, int account, LedgerMode mode, EntryKind kind,
                       const EntrySlot& line) {
  if (kind == EntryKind::Comment)
    return lineLabel(state, "Kommentar", numberOf(state.account(account), line), line);
  if (mode == LedgerMode::StandingEntry || repetitionsPerYear(line.key) > 0)
    return lineLabel(state, repetitionsPerYear(line.key) > 0 ? "Dauerauftrag" : "Vorbuchung", 0,
                     line);
  return lineLabel(state, "Buchung", numberOf(state.account(account), line), line);
}

// One confirmed line is one step: both halves of a transfer, and the fold
// that either caused.
void storeStep(Run& run, int account, LedgerMode mode, EntryKind kind, NewLine line) {
  EditStep step(run, account);
  if (line.target) step.touches(line.target->account);
  const EntrySlot entered = line.slot;
  storeLine(run, account, mode, std::move(line));
  step.setLabel(entryLabel(run.state, account, mode, kind, entered));
}

}  // namespace

void enterEntries(Run& run, int account, LedgerMode mode, EntryKind kind) {
  for (;;) {
    const Account& a = run.state.account(account);
    showEntryNumber(run, a, mode);
    std::optional<NewLine> line = askLine(run, account, mode, kind);
    if (!line) return;
    if (confirmed(run)) storeStep(run, account, mode, kind, std::move(*line));
    const int last = mode == LedgerMode::Ledger ? a.lastSlot : a.standingCount;
    drawLedger(run, account, last, mode);
    if (mode == LedgerMode::StandingEntry && isStandingFull(a)) return;
    if (kind == EntryKind::Comment) return;
  }
}

}  // namespace ksd
