#pragma once
#include <functional>
#include <map>

#include "platform/headless/script_keyboard.hpp"

namespace ksd::test {

// A script keyboard that does something of the test's before it hands out
// a given key: what happens on disk between two key waits.
class ActingKeyboard : public ScriptKeyboard {
 public:
  using ScriptKeyboard::ScriptKeyboard;
  void atKey(size_t index, std::function<void()> action) { actions_[index] = std::move(action); }

 protected:
  KeyboardInput readInput() override {
    auto action = actions_.find(read_++);
    if (action != actions_.end()) action->second();
    return ScriptKeyboard::readInput();
  }

 private:
  std::map<size_t, std::function<void()>> actions_;
  size_t read_ = 0;
};

}  // namespace ksd::test
