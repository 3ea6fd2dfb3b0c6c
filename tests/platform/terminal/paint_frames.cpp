// Paints frames with the codes of a named terminal, for the tests that
// decode the bytes in a terminal emulator. Reads frames from standard input,
// each a line "frame ROW COL VISIBLE" (the cursor) and 25 lines each of the
// text (UTF-8), the foregrounds, the backgrounds (hex digits) and blink (0 or
// 1); a line "forget" makes the next frame a whole one. Writes for each frame
// a line with the number of bytes and the bytes.
#include <iostream>
#include <sstream>
#include <string>

#include "platform/terminal/frame_painter.hpp"
#include "platform/utf8.hpp"

namespace {

int hexDigit(char c) {
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

bool readRows(std::istream& in, std::string (&rows)[ksd::kRows]) {
  for (std::string& row : rows)
    if (!std::getline(in, row)) return false;
  return true;
}

bool readFrame(std::istream& in, const std::string& header, ksd::Frame& frame) {
  std::istringstream cursor(header.substr(6));
  int visible = 0;
  cursor >> frame.cursorRow >> frame.cursorCol >> visible;
  frame.cursorVisible = visible != 0;
  std::string text[ksd::kRows], fg[ksd::kRows], bg[ksd::kRows], blink[ksd::kRows];
  if (!readRows(in, text) || !readRows(in, fg) || !readRows(in, bg) || !readRows(in, blink))
    return false;
  for (int r = 0; r < ksd::kRows; ++r) {
    size_t at = 0;
    for (int c = 0; c < ksd::kCols; ++c) {
      const auto ch = ksd::utf8CharacterAt(text[r], at, ksd::Utf8Check::Strict);
      if (ch.length == 0 || fg[r].size() < ksd::kCols || bg[r].size() < ksd::kCols ||
          blink[r].size() < ksd::kCols)
        return false;
      at += ch.length;
      frame.cells[r][c] = {ch.code, static_cast<uint8_t>(hexDigit(fg[r][c])),
                           static_cast<uint8_t>(hexDigit(bg[r][c])), blink[r][c] == '1'};
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ksd::TerminalCodes codes;
  if (argc != 2 || !ksd::terminalCodesFor(argv[1], codes)) {
    std::cerr << "usage: paint_frames TERM (a terminal the terminfo database knows)\n";
    return 2;
  }
  ksd::FramePainter painter(codes);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "forget") {
      painter.forget();
      continue;
    }
    ksd::Frame frame;
    if (line.rfind("frame ", 0) != 0 || !readFrame(std::cin, line, frame)) {
      std::cerr << "paint_frames: not a frame: " << line << "\n";
      return 1;
    }
    const std::string bytes = painter.paint(frame);
    std::cout << bytes.size() << "\n" << bytes;
  }
  return 0;
}
