#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/account_range.hpp"
#include "model/run_state.hpp"

namespace ksd {

// Totals of the bookings counted into one line of the sums: income holds the
// positive amounts (>= 0), expense the zero and negative ones (<= 0), in
// stored units. 64 bits, so that no total of a file can wrap.
struct SumEntry {
  int64_t income = 0;
  int64_t expense = 0;
};

// Entry 0 is the grand total, 1..entryCount the lines, 30 and 31 the year
// totals of month mode.
inline constexpr int kSumEntries = 37;
using SumTable = std::array<SumEntry, kSumEntries>;
inline constexpr int kFirstYearTotal = 30;
inline constexpr int kSecondYearTotal = 31;

enum class SumMode { Day, Month, Year };

// What the sums screen totals.
struct SumSelection {
  SumMode mode = SumMode::Month;
  AccountRange accounts;
  int shownMonth = 1;     // 1..12
  int shownYear = 0;      // year value: two digits, plus 100 below 50
  std::string keyFilter;  // empty for all bookings, else a letter or "-"
};

// One computation of the sums with everything the screen, the list and the
// chart read from it. Texts are code page 437.
struct SumSheet {
  SumTable table{};
  int entryCount = 0;
  int leftCount = 0;
  int firstYearShown = 0;  // year mode: the year value before the first line
  int64_t largestMagnitude = 0;
  std::string sumTitle;
  std::string sumHeading;
  std::string keyFilterText;
};

// The selection a sums screen opens with: the working month and year.
SumSelection openingSelection(const RunState& state, SumMode mode, AccountRange accounts);

// Totals the bookings (slots 51..lastSlot) of the selected accounts.
SumSheet computeSumSheet(const RunState& state, const SumSelection& selection);

// Moves the shown period by step (-1, 0, +1) as a key on the sums screen
// does; never past the current year. Year mode goes back to the working
// month and year.
void stepSumPeriod(const RunState& state, SumSelection& selection, int step);

// The year value of the working date ("the current year").
int currentYearValue(const RunState& state);

// " 1995" for the year value 95.
std::string yearText(int yearValue);

// The month length of a month in a year value, February by the year.
int monthLengthOf(const RunState& state, int month, int yearValue);

}  // namespace ksd
