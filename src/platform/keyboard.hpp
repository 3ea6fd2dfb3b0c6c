#pragma once
#include "platform/keys.hpp"

namespace ksd {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Drops keys typed ahead (a scripted keyboard keeps them: a script is never
  // typed ahead of the screen it answers).
  virtual void discardTypeAhead() = 0;
  // The next key; a scripted keyboard throws EndOfScript when it is used up.
  virtual Key readKey() = 0;
};

}  // namespace ksd
