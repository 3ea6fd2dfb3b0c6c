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

// The slots 0..limit of an account. A slot is built when it is first asked
// for (with those before it), so that a run whose ledgers are short touches
// no memory for the thousands of slots it never uses; the room for them all
// is set aside at once, so a slot stays where it is while later ones are
// built, and a reference to it stays good. The last slot, the work slot,
// is kept on its own.
class SlotTable {
 public:
  SlotTable() = default;
  explicit SlotTable(int limit);
  SlotTable(const SlotTable& other);
  SlotTable& operator=(const SlotTable& other);
  SlotTable(SlotTable&&) noexcept = default;
  SlotTable& operator=(SlotTable&&) noexcept = default;

  // Slot i of 0..limit().
  EntrySlot& operator[](int i) { return at(i); }
  const EntrySlot& operator[](int i) const { return at(i); }
  int limit() const { return limit_; }
  // Empties every slot, keeping the limit.
  void clear();

 private:
  EntrySlot& at(int i) const {
    const size_t n = static_cast<size_t>(i);
    return n < slots_.size() ? slots_[n] : built(i);
  }
  // Slot i once the slots before it are built, or the work slot.
  EntrySlot& built(int i) const;

  int limit_ = -1;
  mutable std::vector<EntrySlot> slots_;  // 0..the highest asked for below the limit
  mutable EntrySlot work_;
};

struct Account {
  std::string name;
  int lastSlot = 0;  // 0 = no ledger lines, else at least 51
  int standingCount = 0;
  std::array<std::string, kKeyLetters> keyTexts;
  SlotTable slots;  // 0..slotLimit, dimensioned once per run; read through slot()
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
  EntrySlot& slot(int i) { return slots[i]; }
  const EntrySlot& slot(int i) const { return slots[i]; }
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
    if (empty()) return {};
    return {&slot(lastSlot) - (lineCount() - 1), static_cast<size_t>(lineCount())};
  }
  std::span<const EntrySlot> standingEntries() const {
    if (standingCount == 0) return {};
    return {&slot(standingCount) - (standingCount - 1), static_cast<size_t>(standingCount)};
  }

  // The text index for a lookup, built from the ledger if it is stale.
  const BookingTextIndex& bookingTexts() const {
    if (textIndex.stale()) textIndex.rebuild(ledgerLines());
    return textIndex;
  }

  EntrySlot& workSlot() { return slots[slots.limit()]; }
  const EntrySlot& workSlot() const { return slots[slots.limit()]; }
  int slotLimit() const { return slots.limit(); }
  bool empty() const { return lastSlot == 0; }
  // Empties the account and all its slots, keeping the dimensions.
  void reset();
};

// slotLimit for an account-count setting of 1..10.
int slotLimitFor(int accountCount);

}  // namespace ksd
