/*
 * Runs the screen of one account's ledger: each pass draws the lines up to a window end, waits for
 * a key and turns it into the next window end. ledgerScreen handles undo and redo itself and hands
 * the other keys except ESC to actOnKey, which starts the matching command and returns the end it
 * asks for. That end may lie outside the ledger, so keptInRange corrects it before the next
 * drawing. The key handling takes the account by reference, because some commands move on to
 * another account.
 */
#include "app/ledger_screen.hpp"

#include <algorithm>

#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/enter_entries.hpp"
#include "ledger/key_text_screen.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/standing_list_screen.hpp"
#include "ledger/undo_keys.hpp"
#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "print/printed_lists.hpp"
#include "print/search_screen.hpp"
#include "report/balance_chart.hpp"
#include "report/statistics_screen.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kWindowLines = 18;
// One less than the window, so that paging keeps one line of the previous page in view.
constexpr int kPageStep = 17;

// The window always ends at least 18 lines into the ledger and never beyond
// its last line; an empty account gives 0, which shows the end line alone.
int keptInRange(const Account& a, int last) {
  // The upper limit is applied last, so it wins in an account with fewer lines than the window.
  last = std::max(last, kCarryForwardSlot + kWindowLines);
  return std::min(last, a.lastSlot);
}

void drawLedgerCommands(Run& run) {
  setColor(run, 12, 0);
  printAt(run, 24, 1,
          cp("ENTER=Eingabe   L=Löschen   A=Ändern   ") +
              cp("G=Grafik   X=Extra   S=Summen   V=Vorbuch"));
  printAt(run, 25, 1,
          cp("ESC=Hauptmenü   T=Tasten   D=Dauerauft.  ") + cp("P=Druck   K=Kommentar   F=Folge"));
  showArrowHint(run, 4);
}

void enterStandingEntries(Run& run, int account) {
  const Account& a = run.state.account(account);
  drawLedger(run, account, a.standingCount, LedgerMode::StandingEntry);
  // A full list is still drawn, but the message takes the place of the entry.
  if (a.standingCount >= kMaxStanding) {
    showMessageBox(run, Box::StandingListFull);
  } else {
    enterEntries(run, account, LedgerMode::StandingEntry, EntryKind::Booking);
  }
}

// G, P, X, S, A and L need bookings. The search and the statistics may step
// to another account, which the ledger then shows; the chart keeps its own.
void runBookingCommand(Run& run, int& account, char command, int last) {
  const Account& a = run.state.account(account);
  if (a.lastSlot <= 0) {
    showMessageBox(run, Box::NeedsValues);
    return;
  }
  switch (command) {
    case 'G':
      balanceOverview(run, AccountRange::one(account));
      break;
    case 'P':
      printAccount(run, account, a.lastSlot - kCarryForwardSlot);
      break;
    case 'X':
      searchScreen(run, account);
      break;
    case 'S':
      statisticsScreen(run, account);
      break;
    case 'L':
      deleteEntries(run, account, LedgerMode::Ledger, last);
      break;
    case 'A':
      changeEntries(run, account, LedgerMode::Ledger, last);
      break;
    default:
      break;
  }
}

// Must name the same letters as the switch in runBookingCommand. Only capitals match, so
// ledgerScreen converts the key first.
bool isBookingCommand(Key k) {
  return k.isCharacter() &&
         std::string_view("GPXSAL").find(k.character()) != std::string_view::npos;
}

// Acts on one key; the new window end, before it is kept in range.
int actOnKey(Run& run, int& account, Key k, int last) {
  const Account& a = run.state.account(account);
  if (k == key::enter() || k == Key('K')) {
    enterEntries(run, account, LedgerMode::Ledger,
                 k == Key('K') ? EntryKind::Comment : EntryKind::Booking);
    return a.lastSlot;
  }
  if (k == Key('F')) {
    swapEntries(run, account, last);
    return last;
  }
  if (k == Key('T')) {
    // The key text screen may change the account. The window stays where it was for the same
    // account and goes to the end of a different one.
    const int before = account;
    editKeyTexts(run, account);
    return account == before ? last : run.state.account(account).lastSlot;
  }
  if (k == Key('D')) {
    standingListScreen(run, account);
    return last;
  }
  if (k == Key('V')) {
    if (a.lastSlot > 0) enterStandingEntries(run, account);
    return a.lastSlot;
  }
  if (isBookingCommand(k)) {
    runBookingCommand(run, account, k.character(), last);
    // Looks the account up again instead of using `a`, which was fetched before the command could
    // change the index.
    return run.state.account(account).lastSlot;
  }
  if (k == key::left() || k == key::right()) {
    account = stepSelection(run, k, account);
    return run.state.account(account).lastSlot;
  }
  // The cursor keys only do the arithmetic here; keptInRange stops the result at either end of the
  // ledger.
  if (k == key::up()) return last - 1;
  if (k == key::down()) return last + 1;
  if (k == key::pgUp()) return last - kPageStep;
  if (k == key::pgDn()) return last + kPageStep;
  // Slot 1 is too low for a full window; keptInRange raises it to the end of the first one.
  if (k == key::home()) return 1;
  if (k == key::end()) return a.lastSlot;
  return last;
}

}  // namespace

void ledgerScreen(Run& run, int& account) {
  int last = run.state.account(account).lastSlot;
  std::string notice;
  for (;;) {
    drawLedger(run, account, last, LedgerMode::Ledger);
    drawLedgerCommands(run);
    showStepNotice(run, notice);
    const Key k = upperKey(waitKey(run));
    // A notice is shown for one drawing only: it goes with the next key unless that key is another
    // undo or redo.
    notice.clear();
    if (k == Key('U') || k == Key('R')) {
      notice = moveInHistory(run, historyMoveOf(k), account);
      // An undone new account is no longer there to be shown.
      account = std::min(account, run.state.lastAccountIndex);
      last = run.state.account(account).lastSlot;
    } else if (k != key::esc()) {
      last = actOnKey(run, account, k, last);
    }
    last = keptInRange(run.state.account(account), last);
    if (k == key::esc()) return;
  }
}

}  // namespace ksd
