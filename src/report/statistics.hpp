#pragma once
#include <array>
#include <cstdint>

#include "model/account.hpp"

namespace ksd {

// One figure of a statistics period: a value and either the number of
// bookings behind it (the two sums) or the slot of the booking it comes from
// (0 while no booking set it).
struct StatFigure {
  int64_t value = 0;
  int reference = 0;
};

enum StatFigureIndex {
  kIncomeSum,
  kExpenseSum,
  kLargestIncome,
  kLargestExpense,
  kHighestBalance,
  kLowestBalance,
  kStatFigureCount
};

struct PeriodFigures {
  int bookingCount = 0;
  std::array<StatFigure, kStatFigureCount> figures{};
};

// The whole account, the working year and the working month.
inline constexpr int kStatPeriods = 3;
using AccountStatistics = std::array<PeriodFigures, kStatPeriods>;

// The lowest DateNumber counted in period 0..2; there is no upper limit.
int32_t statFrom(int period, int32_t workingDateNumber);

// The figures of every booking (slots 51..lastSlot) dated on or after each
// period's start. Comments count as expenses; the running balance after each
// counted booking competes for the highest and lowest balance.
AccountStatistics computeStatistics(const Account& account, int32_t workingDateNumber);

}  // namespace ksd
