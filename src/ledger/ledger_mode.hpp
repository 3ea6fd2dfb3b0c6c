#pragma once

namespace ksd {

// How drawLedger shows a list. The search modes 5..98 all show the amount
// criterion.
enum class LedgerMode : int {
  StandingList = 0,
  Ledger = 1,
  Overview = 2,
  SearchText = 3,
  SearchKey = 4,
  SearchAmount = 5,
  StandingEntry = 9,
  SearchFrame = 99,
};

}  // namespace ksd
