#pragma once

namespace ksd {

// Whether the terminal on standard input/output shows sixel images: not
// inside tmux (which drops them), a device-attributes answer that lists 4,
// and a known pixel size. Asks the terminal once, before curses starts, and
// waits at most 200 ms for the answer.
bool terminalAnswersSixel();

// The text area's size in pixels, or false when the terminal does not say;
// scaled down by fitPixelSize.
bool terminalPixelSize(int& width, int& height);

// The largest side a chart image is drawn with, in pixels.
constexpr int kLargestImageSide = 4096;

// A pixel size scaled down, keeping its proportions, so that neither side is
// above kLargestImageSide: a terminal may report any size up to 65,535 pixels
// a side, and the image is drawn in memory before it is sent.
void fitPixelSize(int& width, int& height);

// Whether a device-attributes answer ("\x1b[?62;4;22c") lists sixel (4).
bool attributesListSixel(const char* answer);

}  // namespace ksd
