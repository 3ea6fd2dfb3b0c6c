#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.hpp"

namespace ksd {

// What get_wch delivered: a curses key code, or a (wide) character.
struct CursesInput {
  bool isKeyCode = false;
  int value = 0;
};

// The curses code given to ESC followed by a digit (ALT+digit), digit 0..9;
// above the codes curses uses itself.
int altDigitCode(int digit);

// What one curses input means by itself: a key, text (a character that code
// page 437 holds only in another form), a refused character, or nothing (unknown
// function keys, NUL). A resize is not a key: the keyboard handles it before
// decoding. ESC is the ESC key here; KeyDecoder reads what follows it.
std::optional<KeyboardInput> decodeKey(CursesInput input);

// Escape sequences that curses does not know (TERM names another terminal
// than the one in use, e.g. xterm-256color inside tmux) come as ESC and
// their bytes one by one. These tell when a sequence (the bytes after ESC)
// is whole and which key it stands for. A whole sequence without a meaning
// gives nothing, so that it never reads as ESC and the letters after it.
bool escapeSequenceComplete(std::string_view afterEsc);
std::optional<Key> decodeEscapeSequence(std::string_view afterEsc);

// Reads the inputs of the terminal as they come, in bursts: what arrives
// within the ESC delay of the first input belongs together. ESC and a
// printable character in one burst is ALT+that character; a lone ESC is ESC.
// A paste (bracketed by ESC[200~ and ESC[201~, however the reads split it)
// gives one text of its printable characters.
class KeyDecoder {
 public:
  void feed(CursesInput input);
  // The burst has ended: nothing more came within the ESC delay.
  void endBurst();
  // The next decoded input, oldest first.
  std::optional<KeyboardInput> take();
  // A paste has begun and its end not yet come: the keyboard reads on.
  bool inPaste() const { return pasting_; }
  // The paste's end never came: what arrived of it is taken as the paste.
  void endPaste();
  // Drops what was decoded and not yet taken, and the paste being read.
  void discard();

 private:
  void feedEscape(CursesInput input);
  void feedPasted(CursesInput input);
  void closeEscape();

  std::deque<KeyboardInput> ready_;
  bool escapeOpen_ = false;
  std::string escape_;  // the bytes after an open ESC
  bool pasting_ = false;
  bool pasteDropped_ = false;
  std::string pasted_;  // code page 437
};

}  // namespace ksd
