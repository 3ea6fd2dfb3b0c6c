#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/run.hpp"

namespace ksd {

// Drawing through the colour table. Colours are logical numbers 0..15; a
// foreground of n + 16 is colour n blinking. Texts are code page 437.
void setColor(Run& run, int fg, int bg);
void setForeground(Run& run, int fg);
void setBackground(Run& run, int bg);
void printAt(Run& run, int row, int col, std::string_view text);
void print(Run& run, std::string_view text);
void locate(Run& run, int row, int col);
// Fills the screen with blanks in the current background.
void clearScreen(Run& run);

// Shows the screen, drops keys typed ahead and waits for one key.
Key waitKey(Run& run);
// The same on the graphics screen.
Key waitKeyOnGraphics(Run& run);
// The key wait of a text field: pasted text comes in character by character,
// and a typed character that no text can hold gives the warning tone.
Key waitTextKey(Run& run);
void pauseSeconds(Run& run, int seconds);
void tone(Run& run, int hertz, double ticks);
// The short warning tone used for refused input: 1000 Hz, one tick.
void beep(Run& run);

// A number right-aligned in a mask of '#' (and ',' and '.'), e.g. "####",
// "##,###". A number wider than the mask is printed in full, never cut.
std::string maskNumber(int64_t value, std::string_view mask);
// A number in the program's usual form: a blank or minus sign, the digits, a
// trailing blank.
std::string numberText(int64_t value);

}  // namespace ksd
