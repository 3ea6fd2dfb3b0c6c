#pragma once
#include <array>
#include <cstdint>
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

struct Account {
  std::string name;
  int lastSlot = 0;  // 0 = no ledger lines, else at least 51
  int standingCount = 0;
  std::array<std::string, kKeyLetters> keyTexts;
  std::vector<EntrySlot> slots;  // 0..slotLimit, dimensioned once per run
  BookingTextIndex textIndex;    // the texts of the ledger lines
  uint64_t changedAt = 0;        // RunState::changeCount at its last change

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
