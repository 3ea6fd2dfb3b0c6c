#include "platform/terminal/terminal_session.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/ncurses_wide.hpp"
#include "platform/terminal/terminal_restore.hpp"

namespace ksd {
namespace {

constexpr const char* kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* kMetaSendsEscapeOff = "\x1b[?1036l";
// Pasted text comes framed, so that it can go into the waiting text field
// whole instead of being dropped as keys typed ahead.
constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
constexpr const char* kBracketedPasteOff = "\x1b[?2004l";
constexpr int kEscDelayMs = 25;
const wchar_t* const kEnlargeText = L"Bitte das Fenster auf mindestens 80 x 25 Zeichen vergrößern";

// The one curses screen of the process; curses keeps it after endwin, and a
// later session resumes it.
SCREEN* cursesScreen = nullptr;
std::weak_ptr<TerminalSession> running;
std::terminate_handler previousTerminate = nullptr;

// An exception nobody caught: restore the terminal first, so that the
// message that follows can be read.
[[noreturn]] void restoreThenTerminate() {
  TerminalSession::endCurrent();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void writeToTerminal(const char* bytes) {
  size_t length = std::strlen(bytes);
  while (length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Screens of box characters need a UTF-8 terminal; a missing LANG (a bare
// container or ssh session) should not turn them into question marks.
void chooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Leaving the alternate screen first: some terminals bring back the cursor
// state saved on entering it, which was already hidden.
std::string restoreSequence() {
  return capability("rmcup") + capability("sgr0") + capability("cnorm") + capability("rmkx") +
         kMetaSendsEscapeOff + kBracketedPasteOff;
}

}  // namespace

std::shared_ptr<TerminalSession> TerminalSession::current() {
  auto session = running.lock();
  if (!session) {
    session = std::make_shared<TerminalSession>();
    running = session;
  }
  return session;
}

void TerminalSession::endCurrent() {
  if (auto session = running.lock()) session->end();
}

TerminalSession::TerminalSession() {
  begin();
}

TerminalSession::~TerminalSession() {
  end();
}

void TerminalSession::begin() {
  armTerminalRestore();
  if (std::get_terminate() != restoreThenTerminate)
    previousTerminate = std::set_terminate(restoreThenTerminate);
  if (cursesScreen == nullptr) {
    chooseUtf8Locale();
    cursesScreen = newterm(nullptr, stdout, stdin);
    if (cursesScreen == nullptr) {
      disarmTerminalRestore();
      throw std::runtime_error("Terminal nicht nutzbar (TERM=" +
                               std::string(std::getenv("TERM") ? std::getenv("TERM") : "") + ")");
    }
    def_prog_mode();
  } else {
    reset_prog_mode();
    clearok(curscr, TRUE);
  }
  raw();
  noecho();
  nonl();  // otherwise ENTER arrives as 10
  keypad(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
  curs_set(0);
  for (int digit = 0; digit <= 9; ++digit) {
    char sequence[3] = {'\x1b', static_cast<char>('0' + digit), '\0'};
    define_key(sequence, altDigitCode(digit));
  }
  hasColors_ = has_colors();
  if (hasColors_) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    sixteenColors_ = COLORS >= 16 && COLOR_PAIRS >= 256;
  }
  pairs_.fill(0);
  nextPair_ = 1;
  // xterm sends ALT+digit as ESC and the digit only with metaSendsEscape.
  writeToTerminal(kMetaSendsEscapeOn);
  writeToTerminal(kBracketedPasteOn);
  setTerminalRestoreSequence(restoreSequence());
  active_ = true;
}

void TerminalSession::end() {
  if (!active_) return;
  active_ = false;
  endwin();
  writeToTerminal(kMetaSendsEscapeOff);
  writeToTerminal(kBracketedPasteOff);
  disarmTerminalRestore();
}

void TerminalSession::show(const Frame& frame) {
  frame_ = frame;
  if (imageShown_) {
    clearok(curscr, TRUE);
    imageShown_ = false;
  }
  redraw();
}

void TerminalSession::showImage(const std::string& sixel) {
  if (!active_) return;
  erase();
  curs_set(0);
  refresh();
  writeToTerminal("\x1b[H");
  writeToTerminal(sixel.c_str());
  imageShown_ = true;
}

bool TerminalSession::fits() const {
  return LINES >= kRows && COLS >= kCols;
}

void TerminalSession::redraw() {
  if (!active_) return;
  if (!fits()) {
    drawTooSmall();
  } else {
    drawFrame();
  }
  refresh();
}

void TerminalSession::bell() {
  if (active_) beep();
}

int TerminalSession::pairFor(const CursesColors& colors) {
  if (!hasColors_) return 0;
  // Pair 0 is white on black (assume_default_colors), so 8 colours fit in
  // the 63 further pairs an 8-colour terminal offers.
  if (colors.fg == COLOR_WHITE && colors.bg == COLOR_BLACK) return 0;
  int& pair = pairs_[(colors.fg & 15) * 16 + (colors.bg & 15)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_extended_pair(nextPair_, colors.fg, colors.bg) == OK) pair = nextPair_++;
  }
  return pair;
}

void TerminalSession::drawFrame() {
  // Everything beyond 80x25 stays blank; curses sends only what changed.
  erase();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const FrameCell& cell = frame_.cells[r][c];
      CursesColors colors = cursesColorsFor(cell.fg, cell.bg, sixteenColors_);
      int pair = pairFor(colors);
      attr_t attributes = (colors.bold ? A_BOLD : 0) | (cell.blink ? A_BLINK : 0);
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, attributes, 0, &pair);
      mvadd_wch(r, c, &cc);  // ERR at the bottom right corner, but the cell is drawn
    }
  if (frame_.cursorVisible) {
    curs_set(1);
    move(std::clamp(frame_.cursorRow, 1, kRows) - 1, std::clamp(frame_.cursorCol, 1, kCols) - 1);
  } else {
    curs_set(0);
  }
}

void TerminalSession::drawTooSmall() {
  erase();
  curs_set(0);
  int length = static_cast<int>(std::wcslen(kEnlargeText));
  int col = COLS > length ? (COLS - length) / 2 : 0;
  mvaddnwstr(LINES / 2, col, kEnlargeText, COLS);
}

}  // namespace ksd
