/*
 * Hands out the scripted keys in order and throws EndOfScript after the last.
 */
#include "platform/headless/script_keyboard.hpp"

#include "platform/run_error.hpp"

namespace ksd {

KeyboardInput ScriptKeyboard::readInput() {
  if (next_ >= keys_.size()) throw EndOfScript{};
  return KeyboardInput::ofKey(keys_[next_++]);
}

}  // namespace ksd
