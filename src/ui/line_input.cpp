#include <optional>

#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// Only characters that can stand in a line of a file: no control codes, no
// DEL, no extended keys.
bool isPrintable(Key k) {
  if (!k.isCharacter()) return false;
  auto c = static_cast<unsigned char>(k.character());
  return c >= 32 && c != 127;
}

// Reads the line after the prompt; nullopt on ESC when escapeGivesUp.
std::optional<std::string> readLine(Run& run, std::string_view prompt, int row, int col,
                                    int maxLength, bool escapeGivesUp) {
  printAt(run, row, col, prompt);
  const int start = col + static_cast<int>(prompt.size());
  int room = kCols - start + 1;
  if (maxLength > 0 && maxLength < room) room = maxLength;
  std::string text;
  // The cursor shows where the typing goes, only while a line is read.
  struct ShowCursor {
    TextScreen& screen;
    explicit ShowCursor(TextScreen& s) : screen(s) { screen.setCursorVisible(true); }
    ~ShowCursor() { screen.setCursorVisible(false); }
  } showCursor(run.platform.screen);
  for (;;) {
    locate(run, row, start + static_cast<int>(text.size()));
    Key k = waitTextKey(run);
    if (k == key::enter()) return text;
    if (escapeGivesUp && k == key::esc()) return std::nullopt;
    if (k == key::backspace()) {
      if (text.empty()) continue;
      text.pop_back();
      printAt(run, row, start + static_cast<int>(text.size()), " ");
    } else if (isPrintable(k) && static_cast<int>(text.size()) < room) {
      printAt(run, row, start + static_cast<int>(text.size()), std::string(1, k.character()));
      text += k.character();
    }
  }
}

// A whole number in 16 bits with an optional sign and blanks around it.
std::optional<int> parseWholeNumber(std::string_view text) {
  const std::string_view body = trimBlanks(text);
  if (body.empty()) return 0;
  const std::optional<int> value = parseInteger(body, {.plusSign = true});
  if (!value || *value < -32768 || *value > 32767) return std::nullopt;
  return value;
}

}  // namespace

std::string lineInput(Run& run, std::string_view prompt, int row, int col, int maxLength) {
  return *readLine(run, prompt, row, col, maxLength, false);
}

std::optional<std::string> lineInputOrEscape(Run& run, std::string_view prompt, int row, int col,
                                             int maxLength) {
  return readLine(run, prompt, row, col, maxLength, true);
}

int numberInput(Run& run, std::string_view prompt, int row, int col, bool questionMark) {
  std::string fullPrompt(prompt);
  if (questionMark) fullPrompt += "? ";
  const int start = col + static_cast<int>(fullPrompt.size());
  for (;;) {
    std::string text = lineInput(run, fullPrompt, row, col);
    if (auto value = parseWholeNumber(text)) return *value;
    beep(run);
    // Wipe the refused entry so the next one is typed into an empty field.
    printAt(run, row, start, std::string(text.size(), ' '));
  }
}

}  // namespace ksd
