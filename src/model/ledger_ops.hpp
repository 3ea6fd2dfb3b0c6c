#pragma once
#include <cstdint>
#include <string>

#include "model/ledger_events.hpp"
#include "model/run_state.hpp"

namespace ksd {

// The shared operations on one account's slots. Accounts are indexes into
// RunState::accounts; slots are numbered as in Account.

inline constexpr int kFoldCount = 50;  // bookings folded when an account fills up

void copySlot(RunState& state, int account, int to, int from);

enum class InsertOutcome {
  Inserted,
  InsertedAndFolded,  // the account filled up and its oldest bookings were folded
  AccountFull,        // not inserted: folding would overflow the carry-forward
};

// Puts the work slot's entry into the ledger after every line whose date is
// not later (date is the DateNumber of the work slot's date). When that fills
// the account, the 50 oldest bookings are folded into the carry-forward; if
// they cannot be, the account is left exactly as it was and the entry stays
// in the work slot only.
InsertOutcome insertByDate(RunState& state, int account, int32_t date,
                           LedgerEvents* events = nullptr);

// Whether folding bookings 1..n keeps the carry-forward within the file's
// 32-bit amount (and n is a valid count).
bool canFold(const RunState& state, int account, int n);

// Removes bookings 1..n, the carry-forward taking over their balance and the
// date, text and key of booking n. Returns false and changes nothing when n
// is out of range or the result would not fit into the file.
bool foldIntoCarryForward(RunState& state, int account, int n);

enum class EntryList { Ledger, Standing };

// Removes one entry and closes the gap. Removing the last ledger line empties
// the account, dropping its standing orders. False for a slot outside the list.
bool removeEntry(RunState& state, int account, EntryList list, int slot);

// Sets the text of a slot, keeping the account's text index when the slot
// is a ledger line.
void replaceLineText(RunState& state, int account, int slot, std::string text);

// The ledgers were filled from a file or a journal: every account's text
// index is built from its ledger lines, oldest first, when first read.
void markTextIndexesStale(RunState& state);

// Orders the standing list by date; a selection sort through the work slot
// that does not keep the order of equal dates.
void sortStandingList(RunState& state, int account);

// The balance after each slot from the carry-forward to the last slot before
// the work slot, at index slot - kCarryForwardSlot; empty for an account
// whose slots are not dimensioned.
std::vector<int64_t> runningBalances(const Account& account);

// Carry-forward plus every ledger line, in 64 bits.
int64_t endBalance(const RunState& state, int account);

// The balance through ledger slot `slot` (the carry-forward for 50): walked
// from the balance kept for another slot of the unchanged account, so that a
// redraw costs the lines between, not the lines before. Only for tables whose
// every change was noted (RunState::noteChange).
int64_t balanceThrough(const Account& account, int slot);

// Ledger lines (comments included) over all accounts of the file.
int totalBookingCount(const RunState& state);

}  // namespace ksd
