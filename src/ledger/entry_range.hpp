#pragma once
#include "ledger/ledger_mode.hpp"
#include "model/account.hpp"
#include "model/ledger_ops.hpp"

namespace ksd {

// The lines a dialog works on: the ledger (slots 51..lastSlot, numbered from
// slot 51 as 1) or the standing list (slots 1..standingCount).
struct EntryRange {
  int base = 0;
  int top = 0;
  EntryList list = EntryList::Ledger;

  bool holds(int number) const { return number >= 1 && base + number <= top; }
};

inline EntryRange entryRange(const Account& a, LedgerMode mode) {
  if (mode == LedgerMode::Ledger) return {kCarryForwardSlot, a.lastSlot, EntryList::Ledger};
  return {0, a.standingCount, EntryList::Standing};
}

}  // namespace ksd
