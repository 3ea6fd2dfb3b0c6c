#include "report/statistics.hpp"

#include "model/date.hpp"

namespace ksd {
namespace {

// Below every DateNumber, so the first period takes every booking.
constexpr int32_t kWholeAccountFrom = 500001;

void countBooking(PeriodFigures& period, int slot, int64_t amount, int64_t balance) {
  auto& f = period.figures;
  const bool first = period.bookingCount == 0;
  ++period.bookingCount;
  StatFigure& sum = amount > 0 ? f[kIncomeSum] : f[kExpenseSum];
  sum.value += amount;
  ++sum.reference;
  if (amount > f[kLargestIncome].value) f[kLargestIncome] = {amount, slot};
  if (amount < f[kLargestExpense].value) f[kLargestExpense] = {amount, slot};
  // The first counted balance is both extremes: any start value would hide
  // balances beyond it. Later ones must be strictly beyond, so that ties go
  // to the lowest slot.
  if (first || balance > f[kHighestBalance].value) f[kHighestBalance] = {balance, slot};
  if (first || balance < f[kLowestBalance].value) f[kLowestBalance] = {balance, slot};
}

}  // namespace

int32_t statFrom(int period, int32_t workingDateNumber) {
  if (period == 1) return workingDateNumber / 10000 * 10000;
  if (period == 2) return workingDateNumber / 100 * 100;
  return kWholeAccountFrom;
}

AccountStatistics computeStatistics(const Account& account, int32_t workingDateNumber) {
  AccountStatistics stats{};
  std::array<int32_t, kStatPeriods> from{};
  for (int p = 0; p < kStatPeriods; ++p)
    from[static_cast<size_t>(p)] = statFrom(p, workingDateNumber);
  int64_t balance = account.slotLimit() >= kCarryForwardSlot ? account.carryForward().amount : 0;
  for (int slot = kFirstLedgerSlot; slot <= account.lastSlot; ++slot) {
    const EntrySlot& booking = account.slot(slot);
    balance += booking.amount;
    const int32_t date = dateNumber(booking.date);
    for (int p = 0; p < kStatPeriods; ++p) {
      if (date >= from[static_cast<size_t>(p)])
        countBooking(stats[static_cast<size_t>(p)], slot, booking.amount, balance);
    }
  }
  return stats;
}

}  // namespace ksd
