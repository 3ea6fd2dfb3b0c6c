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

// The boxes of the catalogue, by their classic numbers.
enum class Box {
  Unlisted = 0,  // a box built by its caller, not in the catalogue
  StandingListFull = 1,
  RepetitionsHelp = 2,
  NumberTooLarge = 3,
  DateHelp = 5,
  DateAfterToday = 6,
  SaveFile = 9,
  Farewell = 10,
  PleaseWait = 30,
  RefusedLoad = 40,
  NewPassword = 61,
  CodedFile = 65,
  WrongPassword = 68,
  ThirdWrongPassword = 70,
  NeedsValues = 75,
  PrinterNotReady = 80,
  Printing = 81,
  SearchHelp = 90,
  MemoryWarning = 98,
  Export = 99,
};

// What a box does once it is drawn: return at once, wait for a key, or
// pause some seconds. The box stays on screen in every case.
struct BoxWait {
  enum class Kind { None, Key, Seconds };
  Kind kind = Kind::None;
  int seconds = 0;

  static constexpr BoxWait none() { return {}; }
  static constexpr BoxWait forKey() { return {Kind::Key, 0}; }
  static constexpr BoxWait pause(int n) { return {Kind::Seconds, n}; }
  bool operator==(const BoxWait&) const = default;
};

// A message box as constant data: frame colours, the row of the top edge,
// the lines and the wait.
struct MessageBoxDef {
  Box box = Box::Unlisted;
  int fg = 0;
  int bg = 0;
  int top = 0;
  std::vector<MessageLine> lines;
  BoxWait wait;
};

// The definition of a box of the catalogue, or nullptr for Box::Unlisted.
const MessageBoxDef* messageBoxDef(Box box);
// All boxes of the catalogue.
const std::vector<MessageBoxDef>& messageBoxCatalogue();

// The column where a box line of this length starts: 41 - length / 2, rounded
// halves to even (24 characters start at 29, 25 and 27 at 28).
int messageLineColumn(int length);

// Draws the box in columns 20..61 and waits as it says. A red box
// (background 4) first sounds 2500 Hz and 1500 Hz for one tick each.
void showMessageBox(Run& run, Box box);
// The same for a box its caller built.
void showMessageBox(Run& run, const MessageBoxDef& box);

}  // namespace ksd
