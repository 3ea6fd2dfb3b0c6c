/*
 * Totals account bookings into the day, month or year lines that the sums screen, list and chart
 * read. A selection sets mode, period, accounts and key filter; computeSumSheet first fixes the
 * texts and the line count, then sends each ledger slot through entryOfBooking for its line and
 * valueOfBooking for its amount. Year mode then closes up leading empty years, and the totals are
 * added last. Nothing is kept between calls: changing the period means altering the selection with
 * stepSumPeriod and computing a new sheet.
 */
#include "report/sum_table.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/date.hpp"
#include "model/numeric_value.hpp"

namespace ksd {
namespace {

constexpr int kMonthModeLines = 24;
constexpr int kYearModeLines = 24;

// Reads the month from characters 4 and 5 of the working date. The start is capped at the text's
// length because substr throws beyond it; the clamp keeps the result usable as an index into the
// month names.
int workingMonth(const RunState& state) {
  const int month = static_cast<int>(
      numericValue(state.workingDate.substr(std::min<size_t>(3, state.workingDate.size()), 2)));
  return std::clamp(month, 1, 12);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number at the start of the two characters from `from` of a date text:
// read directly when they are digits, as they are in every well-formed date.
double datePart(const std::string& date, size_t from) {
  if (from >= date.size()) return 0;
  // Anything but two digits, such as a single character at the end, goes through numericValue, so
  // callers must still limit the result.
  if (from + 1 < date.size() && isDigit(date[from]) && isDigit(date[from + 1]))
    return (date[from] - '0') * 10 + (date[from + 1] - '0');
  return numericValue(std::string_view(date).substr(from, 2));
}

std::string sumTitleOf(const RunState& state, AccountRange accounts) {
  if (accounts.isAll()) return "GESAMT  : " + state.currentFileName + ".KTO";
  return " " + std::to_string(accounts.first + 1) + " " +
         state.account(accounts.first).name.substr(0, 30);
}

// Key texts belong to one account, so a sum over all accounts has none to show. The filter "-"
// gives a blank, and a character outside A..Z gives an empty text instead of indexing past the key
// texts.
std::string keyFilterTextOf(const RunState& state, const SumSelection& selection) {
  const std::string& filter = selection.keyFilter;
  if (filter.empty() || selection.accounts.isAll()) return {};
  if (filter == "-") return " ";
  const int letter = static_cast<unsigned char>(filter[0]) - 'A';
  if (letter < 0 || letter >= kKeyLetters) return {};
  return state.account(selection.accounts.first).keyTexts[static_cast<size_t>(letter)];
}

std::string sumHeadingOf(const RunState& state, const SumSelection& selection) {
  switch (selection.mode) {
    case SumMode::Day:
      return std::string(18, ' ') +
             state.monthNames[static_cast<size_t>(selection.shownMonth - 1)] + "  " +
             yearText(selection.shownYear);
    case SumMode::Month:
      return yearText(selection.shownYear - 1) + std::string(36, ' ') +
             yearText(selection.shownYear);
    case SumMode::Year:
      break;
  }
  return std::string(16, ' ') + "Jahres-Summen";
}

// The line a booking counts into, or 0 when it is outside the shown period.
// Days past the month's end (orders on the 31st, 29.02. of other years) and
// day 0 of a damaged date count on the nearest day of the month, so that the
// day lines always add up to the month; months outside 1..12 count nowhere.
int entryOfBooking(const EntrySlot& slot, const SumSelection& selection, int entryCount,
                   int currentYear) {
  const int32_t number = dateNumber(slot.date);
  const int yearValue = number / 10000;
  switch (selection.mode) {
    case SumMode::Day: {
      if (number / 100 != selection.shownYear * 100 + selection.shownMonth) return 0;
      const double day = datePart(slot.date, 0);
      return static_cast<int>(std::clamp(day, 1.0, static_cast<double>(entryCount)));
    }
    case SumMode::Month: {
      const double month = datePart(slot.date, 3);
      if (month < 1 || month > 12) return 0;
      if (yearValue == selection.shownYear) return static_cast<int>(month) + 12;
      if (yearValue == selection.shownYear - 1) return static_cast<int>(month);
      return 0;
    }
    case SumMode::Year:
      break;
  }
  const int entry = kYearModeLines - (currentYear - yearValue);
  return entry >= 1 && entry <= kYearModeLines ? entry : 0;
}

// A filtered booking yields 0 and so leaves its line unchanged. The filter compares first
// characters, and a booking without a key never matches a set filter.
int64_t valueOfBooking(const EntrySlot& slot, const SumSelection& selection) {
  const std::string& filter = selection.keyFilter;
  if (!filter.empty() && (slot.key.empty() || slot.key[0] != filter[0])) return 0;
  // Each side of a linked transfer would otherwise count twice in the file.
  if (selection.accounts.isAll() && !slot.text.empty() && slot.text[0] == '#') return 0;
  return slot.amount;
}

void addValue(SumEntry& entry, int64_t value) {
  if (value > 0)
    entry.income += value;
  else
    entry.expense += value;
}

void addEntry(SumEntry& to, const SumEntry& from) {
  to.income += from.income;
  to.expense += from.expense;
}

void countAccount(const Account& account, const SumSelection& selection, SumSheet& sheet,
                  int currentYear) {
  for (int slot = kFirstLedgerSlot; slot <= account.lastSlot; ++slot) {
    const EntrySlot& booking = account.slot(slot);
    const int entry = entryOfBooking(booking, selection, sheet.entryCount, currentYear);
    if (entry == 0) continue;
    addValue(sheet.table[static_cast<size_t>(entry)], valueOfBooking(booking, selection));
  }
}

// Both sides are tested separately, since income of 100 and expense of -100 cancel out although
// the line has bookings.
bool hasValue(const SumEntry& entry) {
  return entry.income != 0 || entry.expense != 0;
}

// Year mode starts the list with the first year that has a value; with no
// value at all it shows the current year and the 23 before it.
void moveFirstYearUp(SumSheet& sheet, int currentYear) {
  int first = 1;
  while (first <= kYearModeLines && !hasValue(sheet.table[static_cast<size_t>(first)])) ++first;
  if (first > kYearModeLines) first = 1;
  for (int s = first; s <= kYearModeLines; ++s)
    sheet.table[static_cast<size_t>(s - first + 1)] = sheet.table[static_cast<size_t>(s)];
  for (int s = kYearModeLines + 2 - first; s <= kYearModeLines; ++s)
    sheet.table[static_cast<size_t>(s)] = SumEntry{};
  sheet.firstYearShown = currentYear - kYearModeLines + (first - 1);
}

void addTotals(SumSheet& sheet, SumMode mode) {
  for (int s = 1; s <= sheet.entryCount; ++s) {
    const SumEntry& line = sheet.table[static_cast<size_t>(s)];
    // Day mode uses entries 30 and 31 as ordinary day lines, so the year totals may be written in
    // month mode alone.
    if (mode == SumMode::Month)
      addEntry(sheet.table[s <= 12 ? kFirstYearTotal : kSecondYearTotal], line);
    addEntry(sheet.table[0], line);
    // Expense is zero or negative, hence the sign change. Totals are left out, so the value is the
    // largest single line.
    sheet.largestMagnitude = std::max({sheet.largestMagnitude, line.income, -line.expense});
  }
}

}  // namespace

int currentYearValue(const RunState& state) {
  return state.workingDateNumber / 10000;
}

std::string yearText(int yearValue) {
  return " " + std::to_string(yearValue + 1900);
}

int monthLengthOf(const RunState& state, int month, int yearValue) {
  return daysInMonth(std::clamp(month, 1, 12), yearValue, state.monthLengths);
}

SumSelection openingSelection(const RunState& state, SumMode mode, AccountRange accounts) {
  SumSelection selection;
  selection.mode = mode;
  selection.accounts = accounts;
  selection.shownMonth = workingMonth(state);
  selection.shownYear = currentYearValue(state);
  return selection;
}

SumSheet computeSumSheet(const RunState& state, const SumSelection& selection) {
  SumSheet sheet;
  sheet.sumTitle = sumTitleOf(state, selection.accounts);
  sheet.keyFilterText = keyFilterTextOf(state, selection);
  sheet.sumHeading = sumHeadingOf(state, selection);
  if (selection.mode == SumMode::Day) {
    // Set before counting, because entryOfBooking clamps days to entryCount.
    sheet.entryCount = monthLengthOf(state, selection.shownMonth, selection.shownYear);
    // Half of the days on the left, a half rounded to even: 31 -> 16, 29 -> 14.
    const int half = sheet.entryCount / 2;
    sheet.leftCount = sheet.entryCount % 2 == 1 && half % 2 == 1 ? half + 1 : half;
  } else {
    sheet.entryCount = selection.mode == SumMode::Month ? kMonthModeLines : kYearModeLines;
    sheet.leftCount = 12;
  }
  const int currentYear = currentYearValue(state);
  const AccountRange& accounts = selection.accounts;
  for (int a = accounts.first; a <= accounts.last && a < static_cast<int>(state.accounts.size());
       ++a)
    countAccount(state.account(a), selection, sheet, currentYear);
  if (selection.mode == SumMode::Year) moveFirstYearUp(sheet, currentYear);
  addTotals(sheet, selection.mode);
  return sheet;
}

void stepSumPeriod(const RunState& state, SumSelection& selection, int step) {
  const int currentYear = currentYearValue(state);
  switch (selection.mode) {
    case SumMode::Day:
      selection.shownMonth += step;
      // One wrap is enough for steps of -1 to +1: January 95 minus one becomes December 94.
      if (selection.shownMonth < 1) {
        selection.shownMonth = 12;
        --selection.shownYear;
      } else if (selection.shownMonth > 12) {
        selection.shownMonth = 1;
        ++selection.shownYear;
      }
      break;
    case SumMode::Month:
      selection.shownYear += step;
      break;
    case SumMode::Year:
      selection.shownMonth = workingMonth(state);
      selection.shownYear = currentYear;
      return;
  }
  // The cap touches the year alone: with 95 current, a step on from December 95 gives January 95.
  selection.shownYear = std::min(selection.shownYear, currentYear);
}

}  // namespace ksd
