#include "platform/headless/script_keyboard.hpp"

#include "platform/run_error.hpp"

namespace ksd {

Key ScriptKeyboard::readKey() {
  if (next_ >= keys_.size()) throw EndOfScript{};
  return keys_[next_++];
}

}  // namespace ksd
