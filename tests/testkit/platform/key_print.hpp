#pragma once
#include <ostream>

#include "platform/keys.hpp"

namespace ksd {

// Failing key comparisons print the key's name, not its bytes.
inline void PrintTo(Key k, std::ostream* os) {
  *os << (k.isNone() ? std::string("(no key)") : keyName(k));
}

}  // namespace ksd
