/*
 * Sums month-end balances by walking accounts backwards through their ledger slots. AccountWalk
 * moves the slot j_, its month c_ and the entry k_ down together, while a cursor holds the
 * calendar month that k_ stands for. The accounts add into the same entries, which therefore start
 * at zero.
 */
#include "report/month_end_balances.hpp"

#include <algorithm>

#include "model/account.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"

namespace ksd {
namespace {

// Month and year value of the working date, stepped back month by month.
struct MonthCursor {
  int month;
  int year;
  void stepBack() {
    if (--month < 1) month = 12, --year;
  }
  int code() const { return 100 * year + month; }
};

class AccountWalk {
 public:
  AccountWalk(const Account& account, std::vector<int64_t>& entries, MonthCursor start)
      : account_(account), balances_(runningBalances(account)), entries_(entries), cursor_(start) {
    // The upper bound must not lie below the carry-forward, or clamp has no defined result;
    // monthEndBalances skips accounts without that slot. It also passes at least two entries, as
    // run() adds to entry k_ before it tests for 0.
    j_ = std::clamp(account.lastSlot, kCarryForwardSlot, account.slotLimit() - 1);
    c_ = monthCode(j_);
    k_ = static_cast<int>(entries.size()) - 1;
  }

  void run() {
    for (;;) {
      entries_[static_cast<size_t>(k_)] += balance();
      --k_;
      if (j_ == kCarryForwardSlot || k_ == 0) return;
      cursor_.stepBack();
      const int t = cursor_.code();
      while (t < c_ && j_ > kCarryForwardSlot) c_ = monthCode(--j_);
      if (t > c_) fillGap(t);
      if (k_ == 0) return;
    }
  }

 private:
  // Months after slot j's month and up to t hold slot j's balance. Counted
  // by month numbers only, as the walk always did.
  void fillGap(int t) {
    // With the slot in month 12 and t in month 3, a becomes 15 and March, February and January are
    // filled; run() then adds the slot's own month. A gap of more than a year takes further rounds
    // of run().
    int a = t % 100, b = c_ % 100;
    if (a <= b) a += 12;
    do {
      entries_[static_cast<size_t>(k_)] += balance();
      ++b;
      --k_;
      cursor_.stepBack();
    } while (a != b && k_ != 0);
  }

  int monthCode(int slot) const { return dateNumber(account_.slot(slot).date) / 100; }
  int64_t balance() const { return balances_[static_cast<size_t>(j_ - kCarryForwardSlot)]; }

  const Account& account_;
  const std::vector<int64_t> balances_;
  std::vector<int64_t>& entries_;
  MonthCursor cursor_;
  int j_ = kCarryForwardSlot;
  int c_ = 0;
  int k_ = 0;
};

MonthCursor workingMonth(const RunState& state) {
  // 970315 gives month 3 and year 97, which code() joins to 9703, the form monthCode() yields for
  // a slot.
  const int32_t n = dateNumber(state.workingDate);
  return {n / 100 % 100, n / 10000};
}

}  // namespace

AccountRange clampedToFile(const RunState& state, AccountRange accounts) {
  const int lastIndex = std::clamp(state.lastAccountIndex, 0,
                                   std::max(static_cast<int>(state.accounts.size()) - 1, 0));
  if (!accounts.isAll()) return AccountRange::one(std::min(accounts.first, lastIndex));
  return {0, std::min(accounts.last, lastIndex), true};
}

std::vector<int64_t> monthEndBalances(const RunState& state, AccountRange accounts,
                                      int monthCount) {
  std::vector<int64_t> entries(static_cast<size_t>(std::max(monthCount, 1)) + 1, 0);
  if (state.accounts.empty()) return entries;
  const AccountRange range = clampedToFile(state, accounts);
  for (int a = range.first; a <= range.last; ++a) {
    const Account& account = state.account(a);
    if (account.lastSlot <= 0 || account.slotLimit() <= kCarryForwardSlot) continue;
    AccountWalk(account, entries, workingMonth(state)).run();
  }
  return entries;
}

}  // namespace ksd
