#pragma once
#include <string>

#include "model/account.hpp"

namespace ksd {

// What the ledger screens show while a model operation runs. The model calls
// these at the moments the screens need; the default does nothing, so tests
// and batch work pass no observer at all.
struct LedgerEvents {
  virtual ~LedgerEvents() = default;
  // The account is full and its 50 oldest bookings are folded now: the
  // ledger is shown with its last line at the bottom, and the please-wait box.
  virtual void beforeFold(int /*account*/) {}
  // The account is full and cannot fold, because the carry-forward would no
  // longer fit into the file's 32-bit amount; the entry was not booked.
  virtual void accountFull(int /*account*/) {}
  // A due standing order or pre-booking is booked with this date (row 23).
  virtual void bookingDueDate(const std::string& /*date*/) {}
  // A due standing order or pre-booking was booked as this ledger line.
  virtual void dueEntryBooked(int /*account*/, const EntrySlot& /*line*/) {}
};

}  // namespace ksd
