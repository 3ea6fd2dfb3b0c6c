#pragma once
#include <optional>

#include "ui/run.hpp"

namespace ksd {

// The other half of a linked transfer: the target account and whether its
// amount gets the opposite sign.
struct TransferTarget {
  int account = 0;
  bool exchangeSign = true;
};

// Asks for the target account under the account list: n books with the sign
// exchanged, -n with the same sign. A number beyond the accounts, or the own
// account, is asked again. 0, an empty entry or ESC mean no transfer.
std::optional<TransferTarget> askTransferTarget(Run& run, int ownAccount);

}  // namespace ksd
