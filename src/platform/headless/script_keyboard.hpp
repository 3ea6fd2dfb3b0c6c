#pragma once
#include <cstddef>
#include <vector>

#include "platform/keyboard.hpp"

namespace ksd {

// Keys from a script. Nothing is ever discarded; when the keys are used up
// the run ends (EndOfScript).
class ScriptKeyboard : public Keyboard {
 public:
  explicit ScriptKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  void discardTypeAhead() override {}

 protected:
  KeyboardInput readInput() override;
  bool scriptedInputLeft() const override { return next_ < keys_.size(); }

 private:
  std::vector<Key> keys_;
  size_t next_ = 0;
};

}  // namespace ksd
