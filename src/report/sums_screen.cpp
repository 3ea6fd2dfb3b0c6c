/*
 * Runs the sums screen as a loop of drawing, waiting for a key and acting on it. Each round
 * computes a fresh sheet from the selection, and the key either changes the selection for the next
 * round or hands the sheet just shown to the printout, the export or the chart. The selection is
 * the only state carried from round to round. ESC ends the loop and gives back the selected
 * accounts.
 */
#include "report/sums_screen.hpp"

#include <string>

#include "ledger/key_text_screen.hpp"
#include "platform/cp437.hpp"
#include "report/sum_chart.hpp"
#include "report/sums_export.hpp"
#include "report/sums_print.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// The distance between the two halves: the separators at 7, 18 and 29 on the left recur at 48, 59
// and 70 on the right.
constexpr int kRightHalf = 41;
// A month name on the screen has the five columns before the first separator.
constexpr size_t kShownMonthName = 5;

// Only the first code page byte is repeated, so the argument must be a single character that is
// not empty.
std::string repeated(std::string_view utf8Char, int n) {
  return std::string(static_cast<size_t>(n), cp(utf8Char)[0]);
}

void drawFrame(Run& run, SumMode mode) {
  setColor(run, 0, 7);
  clearScreen(run);
  printAt(run, 2, 1, repeated("▀", 80));
  printAt(run, 24, 1, repeated("▄", 80));
  setForeground(run, 2);
  printAt(run, 5, 1, repeated("═", 80));
  printAt(run, 22, 1, repeated("═", 80));
  if (mode == SumMode::Month) printAt(run, 20, 1, repeated("─", 80));
  for (int row = 4; row <= 23; ++row) {
    for (int col : {7, 18, 29, 48, 59, 70}) printAt(run, row, col, cp("│"));
    printAt(run, row, 40, cp("▐▌"));
  }
  setForeground(run, 6);
  printAt(run, 4, 2, "Datum  Einnahmen   Ausgaben  Differenz");
  printAt(run, 4, 43, "Datum  Einnahmen   Ausgaben  Differenz");
}

// Shows the wait text on row 25, which drawKeyLine later replaces with the key help.
void drawTitle(Run& run, const SumSheet& sheet, const SumSelection& selection) {
  setColor(run, 10, 0);
  printAt(run, 1, 1, std::string(80, ' '));
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 1, 1, sheet.sumTitle);
  if (!selection.keyFilter.empty()) {
    setForeground(run, 11);
    printAt(run, 1, 34, selection.keyFilter + " : " + sheet.keyFilterText);
  }
  printAt(run, 25, 30, "B i t t e   W a r t e n");
  setForeground(run, 15);
  const char* word = selection.mode == SumMode::Day     ? "Tages-Summen "
                     : selection.mode == SumMode::Month ? "Monats-Summen"
                                                        : "Jahres-Summen";
  printAt(run, 1, 68, word);
}

// One line's values; a zero value leaves its field as it is.
void showSumRow(Run& run, int row, int offset, const SumEntry& entry) {
  if (entry.income > 0) {
    setForeground(run, 1);
    showAmount(run, row, offset + 8, entry.income);
  }
  if (entry.expense < 0) {
    setForeground(run, 4);
    showAmount(run, row, offset + 19, -entry.expense);
  }
  if (const int64_t difference = entry.income + entry.expense; difference != 0) {
    setForeground(run, 5);
    showAmount(run, row, offset + 30, difference);
  }
}

std::string lineLabel(const Run& run, const SumSheet& sheet, SumMode mode, int s) {
  switch (mode) {
    case SumMode::Day:
      return maskNumber(s, "###");
    case SumMode::Month:
      return run.state.monthNames[static_cast<size_t>((s - 1) % 12)].substr(0, kShownMonthName);
    case SumMode::Year:
      break;
  }
  return maskNumber(sheet.firstYearShown + 1900 + s, "####");
}

void drawLines(Run& run, const SumSheet& sheet, SumMode mode) {
  setColor(run, 15, 7);
  printAt(run, 3, 18, sheet.sumHeading);
  for (int s = 1; s <= sheet.entryCount; ++s) {
    const bool left = s <= sheet.leftCount;
    const int offset = left ? 0 : kRightHalf;
    // Both halves start on row 6. With 31 days and 16 on the left, day 16 stands on row 21, just
    // above the rule on row 22, and day 17 starts the right half on row 6.
    const int row = left ? s + 5 : s + 5 - sheet.leftCount;
    // Set again for each line, because showSumRow leaves its own colour behind.
    setForeground(run, 0);
    printAt(run, row, offset + 2, lineLabel(run, sheet, mode, s));
    showSumRow(run, row, offset, sheet.table[static_cast<size_t>(s)]);
  }
  if (mode == SumMode::Month) {
    // Row 21 is free for the year totals: the twelve months of a half end on row 17, and drawFrame
    // puts the rule on row 20.
    showSumRow(run, 21, 0, sheet.table[kFirstYearTotal]);
    showSumRow(run, 21, kRightHalf, sheet.table[kSecondYearTotal]);
  }
  setForeground(run, 6);
  printAt(run, 23, 42, "Gesamt");
  showSumRow(run, 23, kRightHalf, sheet.table[0]);
}

void drawKeyLine(Run& run, const SumSelection& selection) {
  setColor(run, 12, 0);
  printAt(
      run, 25, 1,
      std::string("ESC=Ende   T=Tag M=Monat J=Jahr   ") + "A=Absich. P=Druck G=Grafik   S=Schl.");
  showArrowHint(run, selection.accounts.isAll() ? 2 : 4);
}

SumSheet drawSums(Run& run, const SumSelection& selection) {
  drawFrame(run, selection.mode);
  const SumSheet sheet = computeSumSheet(run.state, selection);
  drawTitle(run, sheet, selection);
  drawLines(run, sheet, selection.mode);
  drawKeyLine(run, selection);
  return sheet;
}

// Other keys give 0, which actOnKey passes on to stepSumPeriod all the same.
int periodStep(Key k) {
  if (k == key::up() || k == key::pgUp()) return -1;
  if (k == key::down() || k == key::pgDn()) return 1;
  return 0;
}

char upperLetter(Key k) {
  return cp437Upper(k.character());
}

// The filter stays until the screen closes: the pick offers no "all".
void chooseKeyFilter(Run& run, SumSelection& selection) {
  setForeground(run, 13);
  printAt(run, 25, 1, std::string(80, ' '));
  // With all accounts selected there is no single account to pick for, so account 0 is passed.
  const int account = selection.accounts.isAll() ? 0 : selection.accounts.first;
  const char letter = upperLetter(pickKeyLetter(run, account));
  selection.keyFilter = letter >= 'A' && letter <= 'Z' ? std::string(1, letter) : "-";
}

void showChart(Run& run, const SumSheet& sheet, const SumSelection& selection) {
  // Income holds no negative and expense no positive amounts, so nothing can cancel out: both are
  // 0 only when no line has a value.
  if (sheet.table[0].income == 0 && sheet.table[0].expense == 0) {
    showMessageBox(run, Box::NeedsValues);
    return;
  }
  SumChartInput input;
  input.table = sheet.table;
  input.mode = selection.mode;
  input.entryCount = sheet.entryCount;
  input.leftCount = sheet.leftCount;
  input.firstYearShown = sheet.firstYearShown;
  input.largestMagnitude = sheet.largestMagnitude;
  input.sumHeading = sheet.sumHeading;
  input.keyFilter = selection.keyFilter;
  input.keyFilterText = sheet.keyFilterText;
  sumChart(run, input);
}

// The mode letter is applied before the period step, so that J resets the period to the working
// month and year at once. Printout, export and chart take the sheet drawn before this key; that
// fits, because their letters leave mode, accounts and filter as they were. A filter chosen with S
// shows at the next drawing.
void actOnKey(Run& run, Key k, const SumSheet& sheet, SumSelection& selection) {
  const int step = periodStep(k);
  if (!selection.accounts.isAll() && (k == key::left() || k == key::right()))
    selection.accounts = AccountRange::one(stepSelection(run, k, selection.accounts.first));
  const char letter = upperLetter(k);
  if (letter == 'T') selection.mode = SumMode::Day;
  if (letter == 'M') selection.mode = SumMode::Month;
  if (letter == 'J') selection.mode = SumMode::Year;
  stepSumPeriod(run.state, selection, step);
  if (letter == 'S') chooseKeyFilter(run, selection);
  if (letter == 'P') printSumList(run, sheet, selection);
  if (letter == 'A') exportSumList(run, sheet, selection);
  if (letter == 'G') showChart(run, sheet, selection);
}

}  // namespace

AccountRange sumsScreen(Run& run, AccountRange accounts, SumMode mode) {
  SumSelection selection = openingSelection(run.state, mode, accounts);
  for (;;) {
    const SumSheet sheet = drawSums(run, selection);
    const Key k = waitKey(run);
    if (k == key::esc()) return selection.accounts;
    actOnKey(run, k, sheet, selection);
  }
}

}  // namespace ksd
