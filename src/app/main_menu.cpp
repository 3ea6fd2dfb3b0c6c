/*
 * Runs the menu of an open file until the user leaves it, then settles whether the file is saved.
 * Each pass of mainMenu draws the whole screen again, lets chooseSelection return a number and
 * starts the screen that belongs to it. Numbers up to lastAccountIndex are accounts, the higher
 * ones the MenuSelection values, so one integer carries both. Leaving ends the loop and passes
 * control to leaveFile, whose result is that of mainMenu.
 */
#include "app/main_menu.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "app/accounts_list.hpp"
#include "app/ledger_screen.hpp"
#include "app/opening_report.hpp"
#include "app/save_dialog.hpp"
#include "ledger/draw_ledger.hpp"
#include "ledger/ledger_rows.hpp"
#include "platform/cp437.hpp"
#include "print/printed_lists.hpp"
#include "print/printer_selection_screen.hpp"
#include "report/balance_chart.hpp"
#include "report/key_overview_screen.hpp"
#include "report/key_overview_text.hpp"
#include "report/sums_screen.hpp"
#include "store/save_account_file.hpp"
#include "ui/free_memory.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/status_box.hpp"

namespace ksd {
namespace {

constexpr int64_t kFirstMemoryThreshold = 15000;
constexpr int64_t kMemoryThresholdStep = 5000;
constexpr int kFirstAccountRow = 8;

// Warns while free memory is below the threshold; each warning lowers it,
// so that a user who cannot free memory is not stopped at every redraw.
void checkMemory(Run& run, int64_t& threshold) {
  // The threshold belongs to the caller and falls from 15000 to 10000 and then 5000, where it
  // stays. From there on, the warning comes at each redraw while less than 5000 is free.
  if (freeMemory(run.state) >= threshold) return;
  showMessageBox(run, Box::MemoryWarning);
  // The colour follows the threshold: 15000 gives 14, 10000 gives 13 and 5000 gives 12. The number
  // is printed over the message box, so it has to come after it.
  setColor(run, static_cast<int>(threshold / 5000 + 11), 0);
  printAt(run, 13, 41, maskNumber(threshold, "##,###"));
  waitKey(run);
  threshold = std::max(threshold - kMemoryThresholdStep, kMemoryThresholdStep);
}

void drawMenu(Run& run) {
  const RunState& s = run.state;
  drawStatusBox(run);
  setColor(run, 0, 7);
  printAt(run, 6, 20, cp("H   A   U   P   T   M   E   N   U   E"));
  for (int i = 0; i <= s.lastAccountIndex; ++i) {
    setForeground(run, 15);
    // Accounts count from 0 inside the program and from 1 on the screen.
    printAt(run, kFirstAccountRow + i, 10, maskNumber(i + 1, "##"));
    setForeground(run, 4);
    printAt(run, kFirstAccountRow + i, 20, s.account(i).name);
  }
  static const char* const kKeys[] = {"F 2", "F 5", "F 8", "F 9"};
  static const char* const kTexts[] = {
      "Neues Konto  einrichten  oder  Konto löschen",
      "G e s a m t ü b e r s i c h t   alle  Konten",
      "D R U C K E R    oder   Linientyp   wechseln",
      "Andere  KONTO - DATEI   oder  E N D E  / DOS",
  };
  for (int i = 0; i < 4; ++i) {
    setForeground(run, 15);
    printAt(run, 19 + i, 10, kKeys[i]);
    setForeground(run, 1);
    printAt(run, 19 + i, 20, cp(kTexts[i]));
  }
}

void drawStatusLines(Run& run) {
  const RunState& s = run.state;
  setColor(run, 12, 0);
  // Both rows are blanked over their full 80 columns first, as the texts printed next do not fill
  // them.
  printAt(run, 24, 1, std::string(80, ' '));
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 24, 2,
          cp("Vorgabe : ") + numberText(s.accountCountSetting) + cp("Konten -") +
              numberText(s.slotLimit - kCarryForwardSlot) + cp("Buchungen je Konto - max. ca.") +
              numberText(s.bookingCapacityEstimate) + cp("Buchungen gesamt"));
  setForeground(run, 10);
  printAt(run, 25, 3, cp("Aktiver Drucker  :    ") + s.printer.printerName);
  printAt(run, 25, 67, cp("Linientyp ") + numberText(s.printer.lineType));
}

// Paints one account's name as selected or plain. It starts at column 19 with a blank on either
// side, so the name itself stays at column 20, where drawMenu puts it.
void drawSelectedAccount(Run& run, int selection, bool selected) {
  if (selected)
    setColor(run, 11, 1);
  else
    setColor(run, 4, 7);
  printAt(run, kFirstAccountRow + selection, 19, " " + run.state.account(selection).name + " ");
}

// Gives the menu selection of a function key, or -1 for a key without one, which chooseSelection
// ignores.
int selectionOfKey(Key k) {
  switch (key::functionNumber(k)) {
    case 2:
      return kAccountsListSelection;
    case 5:
      return kOverviewSelection;
    case 8:
      return kPrinterSelection;
    case 9:
      return kLeaveSelection;
    case 6:
      return kOpeningReportSelection;
    case 7:
      return kKeyOverviewSelection;
    default:
      return -1;
  }
}

// The key loop: an account by cursor keys and ENTER, or a function key. F6
// counts only while there is an opening report to show.
int chooseSelection(Run& run, int selection, bool openingReport) {
  const int last = run.state.lastAccountIndex;
  for (;;) {
    drawSelectedAccount(run, selection, true);
    const Key k = waitKey(run);
    // The highlight is taken off before the key is looked at, so no old row stays marked when the
    // selection moves or the menu is left.
    drawSelectedAccount(run, selection, false);
    // The cursor wraps around: up from account 0 goes to the last one, down from the last one to
    // account 0.
    if (k == key::up())
      selection = selection == 0 ? last : selection - 1;
    else if (k == key::down())
      selection = selection == last ? 0 : selection + 1;
    else if (k == key::enter())
      return selection;
    else if (int s = selectionOfKey(k); s >= 0 && (s != kOpeningReportSelection || openingReport))
      return s;
  }
}

void overviewLoop(Run& run) {
  for (;;) {
    // Drawn anew on each pass, because the screens opened below paint over it.
    drawLedger(run, 0, run.state.lastAccountIndex, LedgerMode::Overview);
    setColor(run, 12, 0);
    printAt(run, 25, 5,
            cp("ESC = Hauptmenue    G = Grafik    P = Ausdrucken") + cp("      T  M  J  = Summen"));
    const Key k = upperKey(waitKey(run));
    const AccountRange allAccounts = AccountRange::all(run.state.lastAccountIndex);
    if (k == key::esc()) return;
    if (k == Key('P')) printOverview(run);
    if (k == Key('G')) balanceOverview(run, allAccounts);
    if (k == Key('T')) sumsScreen(run, allAccounts, SumMode::Day);
    if (k == Key('M')) sumsScreen(run, allAccounts, SumMode::Month);
    if (k == Key('J')) sumsScreen(run, allAccounts, SumMode::Year);
  }
}

// With budgets, an account that goes below 0 before its next income is
// named on the opening report's row, which it takes over.
void drawMinusNotice(Run& run) {
  const std::optional<std::string> notice = minusNotice(run.state);
  if (!notice) return;
  setColor(run, 4, 7);
  printAt(run, 23, 1, std::string(80, ' '));
  // 70 characters from column 10 end at column 79, so a long notice stays within the row.
  printAt(run, 23, 10, notice->substr(0, 70));
}

void showPreviewNotSaved(Run& run) {
  MessageBoxDef box{Box::Unlisted, 13, 4, 9, {}, BoxWait::forKey()};
  box.lines = {{cp("Vorschau einer gesperrten Datei"), 11},
               {"", 0},
               {cp("Änderungen werden nicht gesichert"), 14}};
  showMessageBox(run, box);
}

// Leaving the file: the save dialog until the file is saved or discarded.
LeftFile leaveFile(Run& run) {
  if (run.state.previewMode && run.state.previewOfLockedFile) showPreviewNotSaved(run);
  // A preview never enters this loop and counts as not saved. Otherwise only Discard or a
  // successful save leads out; after a failed save the dialog comes up again.
  while (!run.state.previewMode) {
    SaveChoice choice = saveDialog(run);
    if (choice == SaveChoice::Discard) return LeftFile::NotSaved;
    if (saveAccountFile(run, run.state.currentFileName, choice == SaveChoice::Coded))
      return LeftFile::Saved;
  }
  return LeftFile::NotSaved;
}

}  // namespace

LeftFile mainMenu(Run& run, const std::vector<DueBooking>& openingBookings) {
  RunState& s = run.state;
  // Kept outside the loop so that a lowered threshold lasts while this file is open.
  int64_t threshold = kFirstMemoryThreshold;
  int selection = 0;
  for (;;) {
    checkMemory(run, threshold);
    drawMenu(run);
    drawOpeningReportRow(run, openingBookings);
    // Has to follow drawOpeningReportRow: both use row 23, and the notice blanks it before
    // printing.
    drawMinusNotice(run);
    drawStatusLines(run);
    const int chosen = chooseSelection(run, selection, !openingBookings.empty());
    // The two report screens go back to the menu without touching `selection`, so the same account
    // is still marked afterwards.
    if (chosen == kOpeningReportSelection) {
      openingReportScreen(run, openingBookings);
      continue;
    }
    if (chosen == kKeyOverviewSelection) {
      keyOverviewScreen(run);
      continue;
    }
    selection = chosen;
    // ledgerScreen gets `selection` by reference and may change it, so the menu then marks the
    // account last shown there.
    if (selection <= s.lastAccountIndex)
      ledgerScreen(run, selection);
    else if (selection == kAccountsListSelection)
      accountsList(run);
    else if (selection == kOverviewSelection)
      overviewLoop(run);
    else if (selection == kPrinterSelection)
      runPrinterSelection(run);
    else if (selection == kLeaveSelection)
      break;
    // After a function screen `selection` holds its number, 10 or more, which is no account;
    // chooseSelection needs a valid index to start from.
    if (selection > s.lastAccountIndex) selection = 0;
  }
  return leaveFile(run);
}

}  // namespace ksd
