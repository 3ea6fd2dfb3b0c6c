#include "model/account.hpp"

#include <algorithm>

namespace ksd {

void Account::reset() {
  name.clear();
  lastSlot = 0;
  standingCount = 0;
  for (auto& t : keyTexts) t.clear();
  for (auto& s : slots) s.clear();
  textIndex.clear();
  keptBalance = {};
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
  return kLimits[std::clamp(accountCount, 1, kMaxAccounts) - 1];
}

}  // namespace ksd
