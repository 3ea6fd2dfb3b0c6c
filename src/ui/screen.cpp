/*
 * Stands between the screens and the platform: logical colours pass through the run's colour
 * table, key waits first tell the watcher if one is set, and numbers are laid out as text. The
 * colours set last stay in force for the printing that follows, so callers set them first.
 */
#include "ui/screen.hpp"

#include <cstdlib>

namespace ksd {
namespace {

int finalColor(const Run& run, int logical) {
  int c = run.state.colorTable[static_cast<size_t>(logical & 15)];
  // A table entry outside 0..15 is passed over: 99 stored for colour 4 gives 4.
  return c < 0 || c > 15 ? (logical & 15) : c;
}

}  // namespace

void setForeground(Run& run, int fg) {
  // 20 means colour 4 blinking; the 16 comes off before the table lookup.
  bool blink = fg >= 16;
  run.platform.screen.setForeground(finalColor(run, blink ? fg - 16 : fg), blink);
}

void setBackground(Run& run, int bg) {
  run.platform.screen.setBackground(finalColor(run, bg));
}

void setColor(Run& run, int fg, int bg) {
  setForeground(run, fg);
  setBackground(run, bg);
}

void printAt(Run& run, int row, int col, std::string_view text) {
  run.platform.screen.printAt(row, col, text);
}

void print(Run& run, std::string_view text) {
  run.platform.screen.print(text);
}

void locate(Run& run, int row, int col) {
  run.platform.screen.locate(row, col);
}

void clearScreen(Run& run) {
  run.platform.screen.clear();
}

namespace {

void tellKeyWait(Run& run) {
  if (run.keyWaitWatcher) run.keyWaitWatcher->beforeKeyWait();
}

}  // namespace

Key waitKey(Run& run) {
  tellKeyWait(run);
  return run.platform.waitKey();
}

Key waitKeyOnGraphics(Run& run) {
  tellKeyWait(run);
  return run.platform.waitKeyOnGraphics();
}

Key waitTextKey(Run& run) {
  for (;;) {
    // A refused character leads to a fresh wait, so the watcher is told again each round.
    tellKeyWait(run);
    const Key k = run.platform.waitTextKey();
    if (k != key::refusedCharacter()) return k;
    beep(run);
  }
}

void pauseSeconds(Run& run, int seconds) {
  run.platform.pause(seconds);
}

void tone(Run& run, int hertz, double ticks) {
  run.platform.sound->tone(hertz, ticks);
}

void beep(Run& run) {
  tone(run, 1000, 1);
}

std::string maskNumber(int64_t value, std::string_view mask) {
  bool grouped = mask.find(',') != std::string_view::npos;
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string body;
  if (grouped) {
    for (size_t i = 0; i < digits.size(); ++i) {
      // A comma goes in where the digits left are a multiple of three: 1234567 becomes 1,234,567.
      if (i > 0 && (digits.size() - i) % 3 == 0) body += ',';
      body += digits[i];
    }
  } else {
    body = digits;
  }
  if (value < 0) body = "-" + body;
  if (body.size() < mask.size()) body.insert(0, mask.size() - body.size(), ' ');
  return body;
}

std::string numberText(int64_t value) {
  return (value < 0 ? "-" : " ") + std::to_string(std::llabs(value)) + " ";
}

}  // namespace ksd
