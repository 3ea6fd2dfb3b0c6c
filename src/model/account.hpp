#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/booking_text_index.hpp"

namespace ksd {

// Slot ranges of an account: 1..standingCount standing orders and
// pre-bookings, 50 the carry-forward, 51..lastSlot the ledger lines in date
// order, slotLimit the work slot.
inline constexpr int kCarryForwardSlot = 50;
inline constexpr int kFirstLedgerSlot = 51;
inline constexpr int kMaxStanding = 49;
inline constexpr int kKeyLetters = 26;
inline constexpr int kMaxAccounts = 10;

struct EntrySlot {
  std::string date;  // tt.mm.jj, or empty (counts as 01.01.50)
  std::string text;
  std::string key;
  // Units of 1/amountScale. The file holds 32 bits; in memory 64 bits, so
  // that no sum or balance ever wraps.
  int64_t amount = 0;

  void clear() {
    date.clear();
    text.clear();
    key.clear();
    amount = 0;
  }
};

// What changed in an account since a point in time, so that the journal
// and the undo history look at those slots and not the whole account: the
// standing list as one, lines folded off the front of the ledger, lines put
// back at its front (an undone fold), then a stretch of slot numbers of the
// ledger; or the whole account. The account
// line (name, counts), the carry-forward and the key texts are cheap to
// compare and are not counted.
struct ChangedSlots {
  bool whole = false;
  bool standing = false;
  int foldedFront = 0;
  int unfoldedFront = 0;  // after the fold: the first lines of the ledger
  int ledgerFrom = 1;     // slot numbers after the fold; none while ledgerFrom > ledgerTo
  int ledgerTo = 0;

  bool ledger() const { return ledgerFrom <= ledgerTo; }
  void clear() { *this = {}; }
  void note(int fromSlot, int toSlot);
  void noteFold(int lines);
  void noteUnfold(int lines);
};

struct Account {
  std::string name;
  int lastSlot = 0;  // 0 = no ledger lines, else at least 51
  int standingCount = 0;
  std::array<std::string, kKeyLetters> keyTexts;
  std::vector<EntrySlot> slots;  // 0..slotLimit, dimensioned once per run; read through slot()
  // The texts of the ledger lines, kept by the ledger operations; mutable
  // because a stale index is built when it is first read.
  mutable BookingTextIndex textIndex;
  uint64_t changedAt = 0;     // RunState::changeCount at its last change
  ChangedSlots changedSlots;  // since the session journal last wrote the account
  ChangedSlots stepSlots;     // since the open undo step took the account in
  // A running balance kept for redraws: the balance through `slot` while the
  // account is as it was at `changedAt`; read through balanceThrough().
  struct KeptBalance {
    uint64_t changedAt = 0;
    int lastSlot = -1;  // never an account's: the first read sums
    int64_t carryForward = 0;
    int slot = kCarryForwardSlot;
    int64_t balance = 0;
  };
  mutable KeptBalance keptBalance;

  // The slots by number; the layout stays behind these accessors.
  EntrySlot& slot(int i) { return slots[static_cast<size_t>(i)]; }
  const EntrySlot& slot(int i) const { return slots[static_cast<size_t>(i)]; }
  EntrySlot& carryForward() { return slot(kCarryForwardSlot); }
  const EntrySlot& carryForward() const { return slot(kCarryForwardSlot); }
  // Ledger line n, counted from 1 as the ledger numbers them.
  EntrySlot& line(int n) { return slot(kCarryForwardSlot + n); }
  const EntrySlot& line(int n) const { return slot(kCarryForwardSlot + n); }
  int lineCount() const { return empty() ? 0 : lastSlot - kCarryForwardSlot; }
  // The last ledger line; only for an account that has one.
  EntrySlot& lastLine() { return slot(lastSlot); }
  const EntrySlot& lastLine() const { return slot(lastSlot); }
  // Standing entry n, 1..standingCount.
  EntrySlot& standing(int n) { return slot(n); }
  const EntrySlot& standing(int n) const { return slot(n); }
  std::span<const EntrySlot> ledgerLines() const {
    return {slots.data() + kFirstLedgerSlot, static_cast<size_t>(lineCount())};
  }
  std::span<const EntrySlot> standingEntries() const {
    return {slots.data() + 1, static_cast<size_t>(standingCount)};
  }

  // The text index for a lookup, built from the ledger if it is stale.
  const BookingTextIndex& bookingTexts() const {
    if (textIndex.stale()) textIndex.rebuild(ledgerLines());
    return textIndex;
  }

  EntrySlot& workSlot() { return slots.back(); }
  const EntrySlot& workSlot() const { return slots.back(); }
  int slotLimit() const { return static_cast<int>(slots.size()) - 1; }
  bool empty() const { return lastSlot == 0; }
  // Empties the account and all its slots, keeping the dimensions.
  void reset();
};

// slotLimit for an account-count setting of 1..10.
int slotLimitFor(int accountCount);

}  // namespace ksd
