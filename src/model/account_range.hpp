#pragma once

namespace ksd {

// The accounts a sums screen or a balance chart covers: one account, which
// the arrow keys step through, or the accounts first..last summed as the
// whole file.
struct AccountRange {
  int first = 0;
  int last = 0;
  bool summed = false;

  static constexpr AccountRange one(int account) { return {account, account, false}; }
  // The accounts 0..lastAccount summed; a file of one account is that one
  // account, shown and stepped as such.
  static constexpr AccountRange all(int lastAccount) {
    return lastAccount > 0 ? AccountRange{0, lastAccount, true} : one(0);
  }
  constexpr bool isAll() const { return summed; }
  bool operator==(const AccountRange&) const = default;
};

}  // namespace ksd
