#include "model/account.hpp"

#include <algorithm>

namespace ksd {

void Account::reset() {
  name.clear();
  lastSlot = 0;
  standingCount = 0;
  for (auto& t : keyTexts) t.clear();
  slots.clear();
  textIndex.clear();
  keptBalance = {};
}

SlotTable::SlotTable(int limit) : limit_(limit) {
  slots_.reserve(static_cast<size_t>(std::max(limit, 0)));
}

SlotTable::SlotTable(const SlotTable& other) : limit_(other.limit_), work_(other.work_) {
  slots_.reserve(static_cast<size_t>(std::max(limit_, 0)));
  slots_ = other.slots_;
}

SlotTable& SlotTable::operator=(const SlotTable& other) {
  if (this == &other) return *this;
  limit_ = other.limit_;
  work_ = other.work_;
  if (slots_.capacity() < static_cast<size_t>(std::max(limit_, 0))) {
    *this = SlotTable(other);
    return *this;
  }
  slots_ = other.slots_;  // into the slots already built, their texts' room kept
  return *this;
}

void SlotTable::clear() {
  for (EntrySlot& s : slots_) s.clear();
  work_.clear();
}

EntrySlot& SlotTable::built(int i) const {
  if (i == limit_) return work_;
  const size_t n = static_cast<size_t>(i);
  // Within the room set aside: nothing built before moves.
  if (n >= slots_.size()) slots_.resize(n + 1);
  return slots_[n];
}

void ChangedSlots::note(int fromSlot, int toSlot) {
  if (fromSlot < kCarryForwardSlot) standing = true;
  const int from = std::max(fromSlot, kFirstLedgerSlot);
  if (toSlot < from) return;
  ledgerFrom = ledger() ? std::min(ledgerFrom, from) : from;
  ledgerTo = std::max(ledgerTo, toSlot);
}

void ChangedSlots::noteFold(int lines) {
  // A fold after lines came back to the front is not kept apart: rare.
  if (unfoldedFront > 0) whole = true;
  foldedFront += lines;
  if (!ledger()) return;
  // Lines noted before moved with the others; those folded are gone.
  ledgerFrom = std::max(ledgerFrom - lines, kFirstLedgerSlot);
  ledgerTo -= lines;
  if (!ledger()) ledgerFrom = 1, ledgerTo = 0;
}

void ChangedSlots::noteUnfold(int lines) {
  unfoldedFront += lines;
  // Lines noted before moved down with the others.
  if (ledger()) ledgerFrom += lines, ledgerTo += lines;
}

int slotLimitFor(int accountCount) {
  static constexpr int kLimits[kMaxAccounts] = {5050, 3050, 2550, 2050, 1850,
                                                1550, 1450, 1250, 1150, 1050};
  // More accounts mean fewer slots each: 1 gives 5050, 3 gives 2550. Counts outside the table take
  // its nearest end.
  return kLimits[std::clamp(accountCount, 1, kMaxAccounts) - 1];
}

}  // namespace ksd
