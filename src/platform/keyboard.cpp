/*
 * Serves keys from readInput() in two ways: readKey() clears the queued field input and waits for
 * a real key, while readTextKey() empties fieldInput_ first and refills it from pastes and bursts.
 */
#include "platform/keyboard.hpp"

namespace ksd {
namespace {

// What a text field takes as typed text: printable characters and backspace.
bool isFieldText(Key k) {
  // Without the cast, code page 437 characters from 0x80 up would be negative where char is signed
  // and fail the test.
  return k.isCharacter() &&
         (static_cast<unsigned char>(k.character()) >= ' ' || k.character() == key::kBackspace);
}

}  // namespace

Key Keyboard::readKey() {
  fieldInput_.clear();
  for (;;) {
    KeyboardInput input = readInput();
    if (input.kind == KeyboardInput::Kind::key) return input.key;
  }
}

Key Keyboard::readTextKey() {
  while (fieldInput_.empty()) {
    KeyboardInput input = readInput();
    if (input.kind == KeyboardInput::Kind::refused) return key::refusedCharacter();
    if (input.kind == KeyboardInput::Kind::key) {
      if (isFieldText(input.key)) takeBurst(input.key);
      return input.key;
    }
    for (char c : input.text) fieldInput_.push_back(Key(c));
  }
  const Key next = fieldInput_.front();
  fieldInput_.pop_front();
  return next;
}

void Keyboard::takeBurst(Key first) {
  Key last = first;
  // Text and refusals leave last unchanged, so the loop goes on after them. If a, b and Enter
  // arrive together, a is returned, and b and Enter are queued.
  while (isFieldText(last)) {
    std::optional<KeyboardInput> input = readSameBurst();
    if (!input) return;
    switch (input->kind) {
      case KeyboardInput::Kind::key:
        last = input->key;
        fieldInput_.push_back(last);
        break;
      case KeyboardInput::Kind::text:
        for (char c : input->text) fieldInput_.push_back(Key(c));
        break;
      case KeyboardInput::Kind::refused:
        fieldInput_.push_back(key::refusedCharacter());
        break;
    }
  }
}

}  // namespace ksd
