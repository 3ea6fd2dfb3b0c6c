#include "platform/terminal/terminal_keyboard.hpp"

#include <stdexcept>

#include "platform/run_error.hpp"
#include "platform/terminal/ncurses_wide.hpp"

namespace ksd {
namespace {

// get_wch fails at once, again and again, when the terminal has gone away
// (end of input); a few failures in a row mean it will not come back.
constexpr int kFailuresUntilGone = 100;
// A paste whose end does not come within this time has lost it.
constexpr int kPasteWaitMs = 1000;

}  // namespace

TerminalKeyboard::TerminalKeyboard(std::shared_ptr<TerminalSession> session,
                                   const std::string& keyLogPath)
    : session_(std::move(session)) {
  if (!keyLogPath.empty()) {
    keyLog_.reset(std::fopen(keyLogPath.c_str(), "a"));
    if (keyLog_ == nullptr)
      throw std::runtime_error("Tastenprotokoll " + keyLogPath + " ist nicht schreibbar");
  }
}

TerminalKeyboard::~TerminalKeyboard() = default;

TerminalKeyboard::Read TerminalKeyboard::readOne() {
  wint_t input = 0;
  int kind = get_wch(&input);
  if (kind == ERR) return Read::none;
  if (kind == KEY_CODE_YES && input == KEY_RESIZE) {
    session_->redraw();
    return Read::input;
  }
  decoder_.feed({kind == KEY_CODE_YES, static_cast<int>(input)});
  return Read::input;
}

bool TerminalKeyboard::readBurst() {
  // A paste is read to its end at once; its bytes may come in several reads.
  timeout(decoder_.inPaste() ? kPasteWaitMs : -1);
  bool read = readOne() == Read::input;
  if (!read && decoder_.inPaste()) decoder_.endPaste();
  // curses has waited the ESC delay already, so inputs that are there at
  // once came with the first.
  timeout(0);
  while (readOne() == Read::input) {
  }
  timeout(-1);
  decoder_.endBurst();
  return read;
}

void TerminalKeyboard::discardTypeAhead() {
  timeout(0);
  while (readOne() == Read::input) {
  }
  timeout(-1);
  decoder_.endBurst();
  decoder_.discard();
}

KeyboardInput TerminalKeyboard::readInput() {
  int failures = 0;
  while (failures < kFailuresUntilGone) {
    if (auto input = decoder_.take()) {
      // Nobody should answer a question they cannot see.
      if (!session_->fits()) continue;
      log(*input);
      return *input;
    }
    const bool pasting = decoder_.inPaste();
    failures = readBurst() || pasting ? 0 : failures + 1;
  }
  throw EndOfScript{};
}

std::optional<KeyboardInput> TerminalKeyboard::readSameBurst() {
  // What the decoder holds came in the read of the last input: a key wait
  // drops it before it reads anew.
  std::optional<KeyboardInput> input = decoder_.take();
  if (input && session_->fits()) log(*input);
  return session_->fits() ? input : std::nullopt;
}

void TerminalKeyboard::log(const KeyboardInput& input) {
  if (keyLog_ == nullptr) return;
  switch (input.kind) {
    case KeyboardInput::Kind::key:
      if (secret() && input.key.isCharacter() &&
          static_cast<unsigned char>(input.key.character()) >= ' ')
        std::fputc('*', keyLog_.get());
      else
        std::fputs(keyName(input.key).c_str(), keyLog_.get());
      break;
    case KeyboardInput::Kind::text:
      std::fprintf(keyLog_.get(), "PASTE %zu", input.text.size());
      break;
    case KeyboardInput::Kind::refused:
      std::fputs("REFUSED", keyLog_.get());
      break;
  }
  std::fputc('\n', keyLog_.get());
  std::fflush(keyLog_.get());
}

}  // namespace ksd
