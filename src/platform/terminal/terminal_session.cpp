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
#include "platform/terminal/terminal_codes.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "platform/terminal/window_size.hpp"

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

// Curses reads the size itself at a resize signal, and finds the one it
// was told last; the window's own size, clipped, is taken here.
void followWindowSize() {
  const auto size = windowSizeForCurses();
  if (!size) return;
  tellCursesWindowSize(*size);
  if (size->rows == LINES && size->cols == COLS) return;
  resize_term(size->rows, size->cols);
  clearok(curscr, TRUE);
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
    const std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      disarmTerminalRestore();
      throw std::runtime_error("kein Terminal an Ein- und Ausgabe (--headless läuft ohne)");
    }
    chooseUtf8Locale();
    if (auto size = windowSizeForCurses()) tellCursesWindowSize(*size);
    cursesScreen = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor (TERM=dumb) cannot show a screen.
    const char* cup = cursesScreen ? tigetstr("cup") : nullptr;
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
      if (cursesScreen) {
        endwin();
        delscreen(cursesScreen);
        cursesScreen = nullptr;
      }
      disarmTerminalRestore();
      throw std::runtime_error("Terminal nicht nutzbar (TERM=" + term + ")");
    }
    def_prog_mode();
  } else {
    reset_prog_mode();
    followWindowSize();  // the window may have changed while curses was off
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
  if (has_colors()) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  painter_.emplace(terminalCodes());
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
    painter_->forget();
    imageShown_ = false;
  }
  draw();
}

void TerminalSession::showImage(const std::string& sixel) {
  if (!active_) return;
  painter_->forget();
  erase();
  clearok(curscr, TRUE);
  refresh();
  curs_set(0);
  writeToTerminal(capability("civis").c_str());
  writeToTerminal("\x1b[H");
  writeToTerminal(sixel.c_str());
  imageShown_ = true;
}

bool TerminalSession::fits() const {
  return LINES >= kRows && COLS >= kCols;
}

void TerminalSession::redraw() {
  if (!active_) return;
  followWindowSize();
  painter_->forget();  // a new size: the terminal may have moved or dropped cells
  draw();
}

void TerminalSession::draw() {
  if (!active_) return;
  if (!fits()) {
    drawTooSmall();
    return;
  }
  // Curses keeps an empty window of its own, so that the refresh of a key
  // read never draws over the frame. Everything beyond 80x25 stays blank.
  erase();
  refresh();
  writeToTerminal(painter_->paint(frame_).c_str());
}

void TerminalSession::bell() {
  if (active_) beep();
}

void TerminalSession::drawTooSmall() {
  painter_->forget();
  erase();
  clearok(curscr, TRUE);
  curs_set(0);
  int length = static_cast<int>(std::wcslen(kEnlargeText));
  int col = COLS > length ? (COLS - length) / 2 : 0;
  mvaddnwstr(LINES / 2, col, kEnlargeText, COLS);
  refresh();
  writeToTerminal(capability("civis").c_str());
}

}  // namespace ksd
