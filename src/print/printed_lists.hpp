#pragma once
#include <optional>
#include <string>

#include "print/search_criteria.hpp"
#include "ui/run.hpp"

namespace ksd {

// The key P of the search screen, after the printer check and the heading
// input: the found bookings with their sums, 40 to a page.
void printSearchList(Run& run, const SearchState& search, const std::string& heading);

// The booking numbers an account printout covers.
struct PrintRange {
  int first = 0;
  int last = 0;
};

// Rows 24 and 25 ask for the first and the last booking number. A start of
// 0 or less cancels (nullopt); an end of 0 or above lastNumber means
// lastNumber; a start after the end asks again from the start.
std::optional<PrintRange> askPrintRange(Run& run, int lastNumber);

// The key P of the ledger: printer check, range, heading, then bookings
// first..last of the account with their running balances. Nothing is
// printed when the printer is not ready or the range is cancelled.
void printAccount(Run& run, int account, int lastBookingNumber);

// The key P of the overview of all accounts: printer check, heading, then
// one line per account with its end balance and the totals.
void printOverview(Run& run);

}  // namespace ksd
