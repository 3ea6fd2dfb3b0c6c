#include "report/balance_ahead.hpp"

#include <algorithm>

#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "report/key_overview.hpp"

namespace ksd {
namespace {

// A month order books at most one line per month of the horizon, and an
// entry walks through at most kMonthsAhead months plus the working month.
constexpr int kLinesPerEntry = kMonthsAhead + 2;

struct DueCollector : LedgerEvents {
  std::vector<EntrySlot> lines;
  void dueEntryBooked(int, const EntrySlot& line) override { lines.push_back(line); }
};

// One event of the time ahead: a line's amount on its day.
struct Movement {
  int32_t date = 0;
  int64_t amount = 0;
};

int32_t monthEndNumber(const RunState& state, int monthsLater) {
  const KeyPeriod p = workingMonth(state).stepped(monthsLater);
  return p.yearValue * 10000 + p.month * 100 + daysInMonth(p.month, p.yearValue);
}

// The budgets of the working month not yet spent, each counted on the
// account that spends most under its key this month (else last month,
// else the first account).
std::vector<int64_t> plannedByAccount(const RunState& state, const Budgets& budgets,
                                      const std::vector<std::vector<EntrySlot>>& due) {
  const int last = state.lastAccountIndex;
  std::vector<int64_t> planned(static_cast<size_t>(last + 1), 0);
  if (!budgets.any()) return planned;
  const KeyPeriod month = workingMonth(state);
  const KeyPeriod before = month.previous();
  // Net per key, as the overview counts it: a refund lowers what was spent.
  std::array<int64_t, kKeyRows> net{};
  std::array<int64_t, kKeyRows> most{};
  std::array<int, kKeyRows> spender{};
  for (int i = 0; i <= last; ++i) {
    std::array<int64_t, kKeyRows> mine{};
    std::array<int64_t, kKeyRows> earlier{};
    auto count = [&](const EntrySlot& e) {
      if (isTransferLine(e)) return;
      const int32_t d = dateNumber(e.date);
      const auto row = static_cast<size_t>(keyRowOf(e.key));
      if (d >= month.firstDate() && d <= month.lastDate()) mine[row] += e.amount;
      if (d >= before.firstDate() && d <= before.lastDate()) earlier[row] += e.amount;
    };
    for (const EntrySlot& e : state.account(i).ledgerLines()) count(e);
    for (const EntrySlot& e : due[static_cast<size_t>(i)]) count(e);
    for (size_t r = 0; r < kKeyRows; ++r) {
      net[r] += mine[r];
      // This month's spending weighs above any of last month's.
      const int64_t weight = mine[r] < 0 ? (int64_t{1} << 50) - mine[r] : -earlier[r];
      if (weight > most[r]) {
        most[r] = weight;
        spender[r] = i;
      }
    }
  }
  for (size_t r = 0; r < kKeyRows; ++r) {
    const int64_t left = budgets.monthly[r] - std::max<int64_t>(0, -net[r]);
    if (left > 0) planned[static_cast<size_t>(spender[r])] += left;
  }
  return planned;
}

BalanceAhead aheadOf(const RunState& state, int account, const std::vector<EntrySlot>& due,
                     int64_t planned) {
  const Account& a = state.account(account);
  const int32_t today = state.workingDateNumber;
  BalanceAhead b;
  b.account = account;
  b.planned = planned;
  b.now = endBalance(state, account);
  std::vector<Movement> ahead;
  for (const EntrySlot& e : a.ledgerLines()) {
    const int32_t d = dateNumber(e.date);
    if (d > today) {
      ahead.push_back({d, e.amount});
      b.now -= e.amount;
    }
  }
  for (const EntrySlot& e : due) ahead.push_back({dateNumber(e.date), e.amount});
  // Lines of one day stand as the opening books them: the earlier ones first.
  std::stable_sort(ahead.begin(), ahead.end(),
                   [](const Movement& x, const Movement& y) { return x.date < y.date; });
  if (planned > 0) ahead.insert(ahead.begin(), Movement{today, -planned});

  int64_t balance = b.now;
  b.lowest = {today, balance};
  bool incomeCame = false;
  if (balance < 0) b.minusBeforeIncome = DatedBalance{today, balance};
  size_t next = 0;
  for (int m = 0; m < kMonthsAhead; ++m) {
    const int32_t end = monthEndNumber(state, m);
    for (; next < ahead.size() && ahead[next].date <= end; ++next) {
      const Movement& mv = ahead[next];
      balance += mv.amount;
      if (mv.amount > 0) incomeCame = true;
      if (balance < b.lowest.balance) b.lowest = {mv.date, balance};
      if (incomeCame || balance >= 0) continue;
      if (!b.minusBeforeIncome)
        b.minusBeforeIncome = DatedBalance{mv.date, balance};
      else
        b.minusBeforeIncome->balance = std::min(b.minusBeforeIncome->balance, balance);
    }
    b.monthEnds[static_cast<size_t>(m)] = {end, balance};
  }
  return b;
}

}  // namespace

std::vector<EntrySlot> dueLinesUntil(const RunState& state, int account, int32_t until) {
  const Account& a = state.account(account);
  if (a.standingCount == 0) return {};
  // A scratch run of one account that holds only the standing list: the
  // opening's own rule books into it, the real tables stay as they are.
  RunState scratch;
  scratch.workingDateNumber = until;
  scratch.lastAccessDate = state.workingDate;
  scratch.workingDate = dateText(until % 100, until / 100 % 100, until / 10000);
  scratch.amountScale = state.amountScale;
  scratch.lastAccountIndex = 0;
  scratch.accounts.resize(1);
  Account& copy = scratch.accounts[0];
  copy.slots = SlotTable(kFirstLedgerSlot + kLinesPerEntry * a.standingCount);
  copy.standingCount = a.standingCount;
  for (int s = 1; s <= a.standingCount; ++s) copy.standing(s) = a.standing(s);
  DueCollector collector;
  bookAllDueEntries(scratch, &collector);
  return std::move(collector.lines);
}

std::vector<BalanceAhead> balancesAhead(const RunState& state, const Budgets& budgets) {
  const int last = std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);
  const int32_t horizon = monthEndNumber(state, kMonthsAhead - 1);
  std::vector<std::vector<EntrySlot>> due;
  for (int i = 0; i <= last; ++i) due.push_back(dueLinesUntil(state, i, horizon));
  const std::vector<int64_t> planned = plannedByAccount(state, budgets, due);
  std::vector<BalanceAhead> all;
  for (int i = 0; i <= last; ++i)
    all.push_back(aheadOf(state, i, due[static_cast<size_t>(i)], planned[static_cast<size_t>(i)]));
  return all;
}

std::string monthEndAfter(const RunState& state, int monthsLater) {
  const int32_t d = monthEndNumber(state, monthsLater);
  return dateText(d % 100, d / 100 % 100, d / 10000);
}

std::string dayAndMonth(int32_t date) {
  const std::string text = dateText(date % 100, date / 100 % 100, date / 10000);
  return text.substr(0, 6);
}

}  // namespace ksd
