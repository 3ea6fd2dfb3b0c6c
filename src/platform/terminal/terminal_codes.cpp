#include "platform/terminal/terminal_codes.hpp"

#include <unistd.h>

#include <string_view>

#include "platform/terminal/ncurses_wide.hpp"
// After curses: the terminfo functions setupterm and tiparm.
#include <term.h>

namespace ksd {
namespace {

std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Terminfo's delays ("$<5>") are for real serial lines; a terminal program
// needs none, and curses would not send them either.
std::string withoutDelays(std::string_view code) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '$' && i + 1 < code.size() && code[i + 1] == '<') {
      const size_t end = code.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += code[i];
  }
  return out;
}

std::string plainCapability(const char* name) {
  return withoutDelays(capability(name));
}

bool hasFlag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// A capability with one number; empty when the terminal lacks it.
std::function<std::string(int)> withOneNumber(const char* name) {
  std::string format = capability(name);
  if (format.empty()) return {};
  return [format](int n) { return withoutDelays(tiparm(format.c_str(), n)); };
}

}  // namespace

TerminalCodes terminalCodes() {
  TerminalCodes codes;
  codes.clear = plainCapability("clear");
  codes.normal = plainCapability("sgr0");
  codes.bold = plainCapability("bold");
  codes.blink = plainCapability("blink");
  codes.showCursor = plainCapability("cnorm");
  codes.hideCursor = plainCapability("civis");
  const std::string cup = capability("cup");
  codes.moveTo = [cup](int row, int col) { return withoutDelays(tiparm(cup.c_str(), row, col)); };
  codes.moveToColumn = withOneNumber("hpa");
  codes.moveRight = withOneNumber("cuf");
  codes.right = plainCapability("cuf1");
  codes.left = plainCapability("cub1");
  codes.carriageReturn = plainCapability("cr");
  codes.down = plainCapability("cud1");
  const int colors = tigetnum(const_cast<char*>("colors"));
  if (colors > 0 && tigetnum(const_cast<char*>("pairs")) > 0) {
    codes.foreground = withOneNumber("setaf");
    codes.background = withOneNumber("setab");
    if (!codes.foreground || !codes.background) codes.foreground = codes.background = {};
  }
  // A direct-colour entry (colours in the millions) takes the numbers from 8
  // on as RGB values, so colour 9 would come out nearly black: such a
  // terminal is painted with eight colours, the bright ones in bold.
  codes.sixteenColors = colors >= 16 && colors <= 256;
  // Without the delayed wrap, the bottom right cell would scroll the screen.
  codes.lastCellStays = !hasFlag("am") || hasFlag("xenl");
  return codes;
}

bool terminalCodesFor(const char* term, TerminalCodes& codes) {
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return false;
  codes = terminalCodes();
  return true;
}

}  // namespace ksd
