#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "model/printer_profile.hpp"
#include "model/run_state.hpp"

namespace ksd {

// The three printed lists share one line layout: the search list (S), the
// account ledger (K, with the balance) and the overview of all accounts
// (G, one account a line, numbered from 1).
enum class ListLayout { Search, Account, Overview };

// The values of one list line; texts already padded or cut to their columns
// (date 8, text 29, key 3, or 4 in the overview).
struct ListEntry {
  int number = 0;
  std::string date;
  std::string text;
  std::string key;
  int64_t amount = 0;
  int64_t balance = 0;  // printed only in the account ledger
};

// A text padded with blanks or cut to `width`.
std::string fitted(std::string_view text, size_t width);

// Control sequence 1..20 and line character 21..25 of a profile.
const std::string& controlSequence(const PrinterProfile& profile, int number);
const std::string& lineCharacter(const PrinterProfile& profile, int number);

// The 80-character frame lines: double (21, crossings 22), single (23,
// crossings 24) with the list's column widths, and the plain double line.
std::string doubleSeparator(const PrinterProfile& profile, ListLayout layout);
std::string singleSeparator(const PrinterProfile& profile, ListLayout layout);
std::string fullDoubleLine(const PrinterProfile& profile);

// The bytes of one list line with its separator lines, line ends included.
// A comment line (amount 0) has empty amount columns and no balance.
std::string entryLineBytes(const RunState& state, ListLayout layout, const ListEntry& entry);

}  // namespace ksd
