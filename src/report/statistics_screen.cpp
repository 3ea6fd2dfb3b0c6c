/*
 * Shows one account's figures in three blocks, one below the other, and handles the keys pressed
 * there. After a key that neither leaves nor opens the sums, the statistics are computed and drawn
 * anew, so a change of account needs no other update. The block helpers set only the foreground
 * and rely on the background chosen by drawStatistics.
 */
#include "report/statistics_screen.hpp"

#include <array>
#include <string>

#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "report/statistics.hpp"
#include "report/sums_screen.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr std::array<const char*, kStatPeriods> kPeriodLabels = {
    "G  e  s  a  m  t", "Laufendes   Jahr", "Laufender  Monat"};
constexpr std::array<const char*, kStatFigureCount> kFigureLabels = {
    "Summe  Einnahmen", "Summe  Ausgaben",     "Größte  Einnahme",
    "Größte  Ausgabe",  "Höchster Kontostand", "Tiefster Kontostand"};
constexpr int kAmountColumn = 70;
// A text from a file may be longer than a typed one; it stops before the
// amount column.
constexpr size_t kShownTextLength = 35;

void drawTitle(Run& run, int account) {
  setColor(run, 10, 0);
  printAt(run, 1, 1, std::string(80, ' '));
  printAt(run, 25, 1, std::string(80, ' '));
  // The index counts from 0, the number shown from 1. Cutting the name at 30 characters keeps it
  // clear of the heading at column 45.
  printAt(run, 1, 1,
          " " + std::to_string(account + 1) + " " + run.state.account(account).name.substr(0, 30));
  setForeground(run, 13);
  printAt(run, 1, 45, cp("S t a t i s t i k"));
  setForeground(run, 15);
  printAt(run, 1, 64, cp("Datum   ") + run.state.workingDate);
}

void showValue(Run& run, int row, int64_t value) {
  if (value == 0) return;
  setForeground(run, value < 0 ? 4 : 9);
  showAmount(run, row, kAmountColumn, value);
}

void showCount(Run& run, int row, int count, int countColor) {
  setForeground(run, countColor);
  printAt(run, row, 45, maskNumber(count, "####"));
  setForeground(run, 6);
  print(run, cp("  Buchungen"));
}

void drawFigure(Run& run, const Account& account, int row, int j, const StatFigure& figure) {
  setForeground(run, 2);
  // The dashes go first, as the date, text and count are printed over them.
  printAt(run, row, 23, std::string(45, '-'));
  setForeground(run, 15);
  printAt(run, row, 2, cp(kFigureLabels[static_cast<size_t>(j)]));
  if (j == kIncomeSum || j == kExpenseSum) {
    showCount(run, row, figure.reference, 5);
    showValue(run, row, figure.value);
    return;
  }
  // An extreme without a booking behind it shows only its label.
  if (figure.reference == 0) return;
  const EntrySlot& booking = account.slot(figure.reference);
  setForeground(run, 5);
  printAt(run, row, 25, booking.date);
  if (j == kLargestIncome || j == kLargestExpense) {
    setForeground(run, 0);
    // 35 characters from column 35 end at column 69, just before the amount column.
    printAt(run, row, 35, booking.text.substr(0, kShownTextLength));
  }
  showValue(run, row, figure.value);
}

void drawBlock(Run& run, const Account& account, int period, const PeriodFigures& figures) {
  // Headings fall on rows 2, 10 and 18 and the six figures end on rows 8, 16 and 24, which leaves
  // rows 9 and 17 to the double lines.
  const int heading = 8 * (period + 1) - 6;
  setForeground(run, 1);
  printAt(run, heading, 25, cp(kPeriodLabels[static_cast<size_t>(period)]) + "    ");
  showCount(run, heading, figures.bookingCount, 6);
  for (int j = 0; j < kStatFigureCount; ++j)
    drawFigure(run, account, heading + 1 + j, j, figures.figures[static_cast<size_t>(j)]);
}

void drawStatistics(Run& run, int account) {
  const Account& a = run.state.account(account);
  const AccountStatistics stats = computeStatistics(a, run.state.workingDateNumber);
  setBackground(run, 7);
  clearScreen(run);
  drawTitle(run, account);
  // The title left the background at 0; the blocks need 7 again.
  setColor(run, 2, 7);
  // The fill constructor repeats a single char, so the one code page 437 byte is taken out of the
  // converted string.
  const std::string doubleLine(80, cp("═")[0]);
  printAt(run, 9, 1, doubleLine);
  printAt(run, 17, 1, doubleLine);
  for (int p = 0; p < kStatPeriods; ++p) drawBlock(run, a, p, stats[static_cast<size_t>(p)]);
  setColor(run, 12, 0);
  printAt(run, 25, 2, cp("ESC = Zurück    T = Tagessummen   M = Monatssummen   J = Jahressummen"));
  showArrowHint(run, 3);
}

// Writes mode only when it returns true; the caller's variable starts uninitialised and must not
// be read otherwise.
bool sumModeOfKey(Key k, SumMode& mode) {
  switch (cp437Upper(k.character())) {
    case 'T':
      mode = SumMode::Day;
      return true;
    case 'M':
      mode = SumMode::Month;
      return true;
    case 'J':
      mode = SumMode::Year;
      return true;
    default:
      return false;
  }
}

}  // namespace

void statisticsScreen(Run& run, int& account) {
  for (;;) {
    drawStatistics(run, account);
    const Key k = waitKey(run);
    if (k == key::esc()) return;
    if (k == key::left() || k == key::right()) account = stepSelection(run, k, account);
    if (SumMode mode; sumModeOfKey(k, mode)) {
      // The first account of the returned range becomes the caller's account, so the caller goes
      // on with what the sums screen hands back.
      account = sumsScreen(run, AccountRange::one(account), mode).first;
      return;
    }
  }
}

}  // namespace ksd
