#pragma once
#include <string>
#include <vector>

#include "ui/run.hpp"

namespace ksd {

// One text line of a message box: code page 437 text (at most 40 characters)
// and its logical foreground colour. An empty text gives an empty box row.
struct MessageLine {
  std::string text;
  int color = 0;
};

// A numbered message box as constant data: frame colours, the row of the top
// edge, the lines, and the wait code (0 return at once, 1 wait for a key,
// n >= 2 pause n - 1 seconds). The box stays on screen in every case.
struct MessageBoxDef {
  int number = 0;
  int fg = 0;
  int bg = 0;
  int top = 0;
  std::vector<MessageLine> lines;
  int waitCode = 0;
};

// The definition of a box, or nullptr for a number outside the catalogue.
const MessageBoxDef* messageBoxDef(int number);

// The column where a box line of this length starts: 41 - length / 2, rounded
// halves to even (24 characters start at 29, 25 and 27 at 28).
int messageLineColumn(int length);

// Draws box `number` in columns 20..61 and waits as its wait code says. A red
// box (background 4) first sounds 2500 Hz and 1500 Hz for one tick each. An
// unknown number draws nothing.
void showMessageBox(Run& run, int number);
// The same for a box that is not in the catalogue (its number unused).
void showMessageBox(Run& run, const MessageBoxDef& box);

}  // namespace ksd
