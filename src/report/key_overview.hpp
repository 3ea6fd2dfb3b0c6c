#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/account_range.hpp"
#include "model/budgets.hpp"
#include "model/run_state.hpp"

namespace ksd {

// A month or a whole year; years are year values (two digits, plus 100
// below 50), as dates sort by them.
struct KeyPeriod {
  bool wholeYear = false;
  int month = 1;  // 1..12; unused for a whole year
  int yearValue = 0;

  int32_t firstDate() const;  // DateNumbers from..to, both counted
  int32_t lastDate() const;
  KeyPeriod previous() const { return stepped(-1); }
  // The period `step` months (or years) later.
  KeyPeriod stepped(int step) const;
  // "Januar 1995" or "Jahr 1995", code page 437.
  std::string label(const RunState& state) const;
  bool operator==(const KeyPeriod&) const = default;
};

// The working month.
KeyPeriod workingMonth(const RunState& state);

// One key in the overview. Income and expense are netted: a refund lowers
// the expense of its key, a booking against an income lowers the income.
struct KeyLine {
  int row = 0;  // keyRowOf: 0..25 for A..Z, kNoKeyRow
  int64_t net = 0;
  int64_t previousNet = 0;
  int64_t budget = 0;  // for the period: 12 months in a year
  int bookings = 0;

  int64_t income() const { return net > 0 ? net : 0; }
  int64_t expense() const { return net < 0 ? net : 0; }
  int64_t spent() const { return -expense(); }
  // What the period did to the balance compared with the previous one.
  int64_t change() const { return net - previousNet; }
  // The change against the previous period's amount, rounded; none when
  // that was 0.
  std::optional<int64_t> changePercent() const;
  bool hasBudget() const { return budget != 0; }
  // Budget less what was spent; below 0 when it is overspent.
  int64_t left() const { return budget - spent(); }
};

// The overview of one period by key: lines sorted by what was spent (most
// first), then by income, then by key; totals; and what linked transfers
// moved, which counts as neither income nor expense. Only ledger lines
// count: standing orders and the carry-forward are no bookings of a period.
struct KeyOverview {
  KeyPeriod period;
  AccountRange accounts;
  std::vector<KeyLine> lines;
  int64_t income = 0;  // of the lines
  int64_t expense = 0;
  int64_t previousNet = 0;
  int64_t budget = 0;
  int64_t left = 0;  // of the lines with a budget
  int64_t movedIn = 0;
  int64_t movedOut = 0;
  int64_t largestSpent = 0;

  int64_t net() const { return income + expense; }
};

// Linked-transfer halves carry the marker at the start of their text.
bool isTransferLine(const EntrySlot& line);

KeyOverview computeKeyOverview(const RunState& state, AccountRange accounts, KeyPeriod period,
                               const Budgets& budgets);

// The key's text in the overview: the account's preset text (for all
// accounts the first account's that has one), "ohne Schlüssel" for the row
// without a letter.
std::string keyLineText(const RunState& state, AccountRange accounts, int row);

}  // namespace ksd
