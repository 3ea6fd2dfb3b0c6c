#pragma once
#include <string>

#include "model/date.hpp"
#include "model/run_state.hpp"

namespace ksd::test {

// The coding text of every run the tests make: it goes into each coding key.
inline constexpr const char* kTestCodingText = "TESTCODINGTXT";

// The state of a run before a file is opened: `accounts` empty accounts
// dimensioned, of which the first is in use, `today` as the working and last
// access date, the standard colours, month lengths and names, and the test
// coding text.
inline RunState emptyState(int accounts = 3, const std::string& today = "20.03.95") {
  RunState state;
  state.accountCountSetting = accounts;
  state.workingDate = today;
  state.workingDateNumber = dateNumber(today);
  state.lastAccessDate = today;
  state.codingText = kTestCodingText;
  state.colorTable = standardColorTable();
  state.monthLengths = standardMonthLengths();
  state.monthNames = standardMonthNames();
  state.dimensionTables();
  return state;
}

}  // namespace ksd::test
