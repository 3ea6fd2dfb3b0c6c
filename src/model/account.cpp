/*
 * Empties accounts and sets how many slots each may use.
 */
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
}

int slotLimitFor(int accountCount) {
  static constexpr int kLimits[kMaxAccounts] = {5050, 3050, 2550, 2050, 1850,
                                                1550, 1450, 1250, 1150, 1050};
  // More accounts mean fewer slots each: 1 gives 5050, 3 gives 2550. Counts outside the table take
  // its nearest end.
  return kLimits[std::clamp(accountCount, 1, kMaxAccounts) - 1];
}

}  // namespace ksd
