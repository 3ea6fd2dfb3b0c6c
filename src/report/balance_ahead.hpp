#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/budgets.hpp"
#include "model/run_state.hpp"

namespace ksd {

inline constexpr int kMonthsAhead = 4;  // the working month and the next 3

// A balance on a day (DateNumber).
struct DatedBalance {
  int32_t date = 0;
  int64_t balance = 0;
};

// The balance of one account ahead of the working date, from the ledger
// lines dated later, what its standing orders and pre-bookings will book by
// the end of the third month after the working month (as the opening of the
// file on such a date books them; the tables are not changed), and what the
// budgets still plan to be spent this month.
struct BalanceAhead {
  int account = 0;
  int64_t now = 0;  // after every line dated on or before the working date
  std::array<DatedBalance, kMonthsAhead> monthEnds{};
  DatedBalance lowest;  // the lowest of now and every balance after it
  // The first day the balance is below 0 before the next income, with the
  // lowest balance until that income.
  std::optional<DatedBalance> minusBeforeIncome;
  int64_t planned = 0;  // budgets left to spend this month, counted on the working date
};

// Every account of the file, 0..lastAccountIndex.
std::vector<BalanceAhead> balancesAhead(const RunState& state, const Budgets& budgets);

// What the standing orders and pre-bookings of an account book after the
// working date up to `until` (a DateNumber), in the order the opening of the
// file on that date books them.
std::vector<EntrySlot> dueLinesUntil(const RunState& state, int account, int32_t until);

// The last day of the month `monthsLater` after the working month, as tt.mm.jj.
std::string monthEndAfter(const RunState& state, int monthsLater);

// "27.01." of a DateNumber.
std::string dayAndMonth(int32_t date);

}  // namespace ksd
