/*
 * Turns keyboard input into single keys: readKey() drops text and waits for a real key, while
 * readTextKey() queues text and hands out one character per call.
 */
#include "platform/keyboard.hpp"

namespace ksd {

Key Keyboard::readKey() {
  text_.clear();
  for (;;) {
    KeyboardInput input = readInput();
    if (input.kind == KeyboardInput::Kind::key) return input.key;
  }
}

Key Keyboard::readTextKey() {
  while (text_.empty()) {
    KeyboardInput input = readInput();
    if (input.kind == KeyboardInput::Kind::key) return input.key;
    if (input.kind == KeyboardInput::Kind::refused) return key::refusedCharacter();
    text_.assign(input.text.begin(), input.text.end());
  }
  Key next(text_.front());
  text_.pop_front();
  return next;
}

}  // namespace ksd
