/*
 * Sums the ledger lines of one or more accounts by key for a period and the one before it, and
 * turns the sums into sorted lines with totals. Periods become ranges of date numbers, each
 * account is added to a shared set of totals in one pass, and the lines are built only after the
 * last account. Transfers between accounts are summed apart, so they touch neither income nor
 * expense.
 */
#include "report/key_overview.hpp"

#include <algorithm>
#include <array>

#include "model/date.hpp"
#include "platform/cp437.hpp"

namespace ksd {

// Date numbers are year value, month and day in decimal places. The bounds use day 00 and day 99,
// which no real date has, so no month length is needed: January 1995 runs from 950100 to 950199,
// the year from 950000 to 959999.
int32_t KeyPeriod::firstDate() const {
  return yearValue * 10000 + (wholeYear ? 0 : month * 100);
}

int32_t KeyPeriod::lastDate() const {
  return yearValue * 10000 + (wholeYear ? 9999 : month * 100 + 99);
}

KeyPeriod KeyPeriod::stepped(int step) const {
  KeyPeriod p = *this;
  if (wholeYear) {
    p.yearValue += step;
    return p;
  }
  // Counts months from year value 0 so that a step carries over the year: December 1995 plus one
  // is 95 * 12 + 11 + 1 = 1152, which gives year value 96 and month 1.
  const int months = p.yearValue * 12 + (p.month - 1) + step;
  p.yearValue = months / 12;
  p.month = months % 12 + 1;
  return p;
}

std::string KeyPeriod::label(const RunState& state) const {
  const std::string year = std::to_string(1900 + yearValue);
  if (wholeYear) return cp("Jahr ") + year;
  return state.monthNames[static_cast<size_t>(month - 1)] + " " + year;
}

KeyPeriod workingMonth(const RunState& state) {
  const int32_t d = state.workingDateNumber;
  return {false, d / 100 % 100, d / 10000};
}

std::optional<int64_t> KeyLine::changePercent() const {
  if (previousNet == 0) return std::nullopt;
  // Dividing by the magnitude keeps the sign of the change: from -300 to -450 is -50 percent, a
  // turn for the worse, although both amounts are negative.
  const int64_t magnitude = previousNet < 0 ? -previousNet : previousNet;
  const int64_t scaled = change() * 100;
  // Rounded to the nearest, halves away from zero.
  return (scaled + (scaled < 0 ? -magnitude / 2 : magnitude / 2)) / magnitude;
}

bool isTransferLine(const EntrySlot& line) {
  return !line.text.empty() && line.text[0] == '#';
}

namespace {

struct KeyTotals {
  std::array<int64_t, kKeyRows> net{};
  std::array<int64_t, kKeyRows> previous{};
  std::array<int, kKeyRows> bookings{};
  std::array<int, kKeyRows> previousBookings{};
  int64_t movedIn = 0;
  int64_t movedOut = 0;
};

// One pass over the ledger lines of an account: the lines are in date
// order, so the pass starts at the previous period and ends after this one.
void addAccount(const Account& a, const KeyPeriod& period, KeyTotals& t) {
  const KeyPeriod before = period.previous();
  const int32_t from = before.firstDate(), to = period.lastDate();
  const int32_t currentFrom = period.firstDate();
  for (const EntrySlot& e : a.ledgerLines()) {
    if (e.amount == 0) continue;
    const int32_t d = dateNumber(e.date);
    // The two periods adjoin, so one range covers both and the start of the current one divides
    // them.
    if (d < from || d > to) continue;
    const bool current = d >= currentFrom;
    if (isTransferLine(e)) {
      if (current) (e.amount > 0 ? t.movedIn : t.movedOut) += e.amount;
      continue;
    }
    const auto row = static_cast<size_t>(keyRowOf(e.key));
    if (current) {
      t.net[row] += e.amount;
      ++t.bookings[row];
    } else {
      t.previous[row] += e.amount;
      ++t.previousBookings[row];
    }
  }
}

// The row settles ties, as no two lines share one; the order is then fixed although std::sort is
// not stable.
bool comesFirst(const KeyLine& a, const KeyLine& b) {
  if (a.spent() != b.spent()) return a.spent() > b.spent();
  if (a.income() != b.income()) return a.income() > b.income();
  return a.row < b.row;
}

}  // namespace

KeyOverview computeKeyOverview(const RunState& state, AccountRange accounts, KeyPeriod period,
                               const Budgets& budgets) {
  KeyTotals t;
  const int last = std::min(accounts.last, static_cast<int>(state.accounts.size()) - 1);
  for (int i = accounts.first; i <= last; ++i) addAccount(state.account(i), period, t);

  KeyOverview o;
  o.period = period;
  o.accounts = accounts;
  o.movedIn = t.movedIn;
  o.movedOut = t.movedOut;
  const int64_t months = period.wholeYear ? 12 : 1;
  for (int row = 0; row < kKeyRows; ++row) {
    const auto r = static_cast<size_t>(row);
    const int64_t budget = budgets.monthly[r] * months;
    // Tests the booking counts and not the sums, so a key whose bookings cancel out to 0 still
    // gets its line. A budget alone is enough too.
    if (t.bookings[r] == 0 && t.previousBookings[r] == 0 && budget == 0) continue;
    KeyLine line{row, t.net[r], t.previous[r], budget, t.bookings[r]};
    o.income += line.income();
    o.expense += line.expense();
    o.previousNet += line.previousNet;
    o.largestSpent = std::max(o.largestSpent, line.spent());
    if (line.hasBudget()) {
      o.budget += line.budget;
      // Spending on keys without a budget does not lower the total left.
      o.left += line.left();
    }
    o.lines.push_back(line);
  }
  std::sort(o.lines.begin(), o.lines.end(), comesFirst);
  return o;
}

std::string keyLineText(const RunState& state, AccountRange accounts, int row) {
  // This row has no letter, so it must be dealt with before the row is used as an index into the
  // key texts.
  if (row == kNoKeyRow) return cp("ohne Schlüssel");
  const auto letter = static_cast<size_t>(row);
  if (!accounts.isAll()) return state.account(accounts.first).keyTexts[letter];
  // The accounts of a file may name a key differently: the first that names it.
  for (int i = accounts.first; i <= accounts.last; ++i)
    if (!state.account(i).keyTexts[letter].empty()) return state.account(i).keyTexts[letter];
  return {};
}

}  // namespace ksd
