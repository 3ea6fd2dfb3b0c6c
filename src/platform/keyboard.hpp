#pragma once
#include <deque>
#include <optional>
#include <string>

#include "platform/keys.hpp"

namespace ksd {

// One thing a keyboard read: a key; or text that only a text field takes (a
// paste, or a typed character that code page 437 holds only as several, €
// as EUR); or a typed character that code page 437 cannot hold at all.
struct KeyboardInput {
  enum class Kind { key, text, refused };
  Kind kind = Kind::key;
  Key key;           // for a key
  std::string text;  // code page 437, for text

  static KeyboardInput ofKey(Key k) { return {Kind::key, std::move(k), {}}; }
  static KeyboardInput ofText(std::string t) { return {Kind::text, {}, std::move(t)}; }
  static KeyboardInput refusal() { return {Kind::refused, {}, {}}; }
  bool operator==(const KeyboardInput&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Drops keys typed ahead (a scripted keyboard keeps them: a script is never
  // typed ahead of the screen it answers).
  virtual void discardTypeAhead() = 0;
  // The next key; text read meanwhile is dropped whole, never read as keys.
  // A scripted keyboard throws EndOfScript when it is used up.
  Key readKey();
  // The next key for a text field: text comes in character by character; a
  // character without any code page 437 form gives key::refusedCharacter().
  // Keys that arrived in one read with a typed character (a slow link, a
  // terminal that sends what was typed together) were typed at this field:
  // they come next, up to and including the first key that is no text, and
  // a key wait does not drop them.
  Key readTextKey();
  // The next read returns at once, from input already there: the rest of a
  // pasted text or of a burst, or a script's next key. False when it may wait
  // for the user (keys typed ahead do not count: a key wait drops them).
  bool inputWaiting() const { return !fieldInput_.empty() || scriptedInputLeft(); }
  // While on, what is typed is a secret (a password): a key log shows its
  // characters as '*'.
  void setSecret(bool on) { secret_ = on; }
  bool secret() const { return secret_; }

 protected:
  virtual KeyboardInput readInput() = 0;
  // An input that arrived in the same read as the last one, if any; never
  // waits.
  virtual std::optional<KeyboardInput> readSameBurst() { return std::nullopt; }
  // Input that no key wait drops is left to read (a script's keys).
  virtual bool scriptedInputLeft() const { return false; }

 private:
  // Takes the rest of the burst that `first` came with into fieldInput_.
  void takeBurst(Key first);

  std::deque<Key> fieldInput_;  // the rest of the paste or burst a field is taking
  bool secret_ = false;
};

namespace key {
// Never a key of the PC keyboard: stands for a typed character a text field
// cannot take.
inline Key refusedCharacter() {
  return extended(0);
}
}  // namespace key

}  // namespace ksd
