/*
 * Finds out whether the terminal shows sixel images and how many pixels they may take. The cheap
 * checks come first; the terminal is queried only when they pass, and its reply is parsed for the
 * sixel attribute.
 */
#include "platform/terminal/sixel_support.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ksd {

bool attributesListSixel(const char* answer) {
  const char* start = std::strstr(answer, "[?");
  if (start == nullptr) return false;
  std::string params(start + 2);
  params = params.substr(0, params.find('c'));
  size_t pos = 0;
  while (pos <= params.size()) {
    size_t end = params.find(';', pos);
    if (end == std::string::npos) end = params.size();
    // Whole parameters are compared: "[?62;4c" matches, "[?64;1c" does not.
    if (params.substr(pos, end - pos) == "4") return true;
    pos = end + 1;
  }
  return false;
}

bool terminalPixelSize(int& width, int& height) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_xpixel == 0 || ws.ws_ypixel == 0)
    return false;
  width = ws.ws_xpixel;
  height = ws.ws_ypixel;
  fitPixelSize(width, height);
  return true;
}

void fitPixelSize(int& width, int& height) {
  const int largest = std::max(width, height);
  if (largest <= kLargestImageSide) return;
  // Multiplying first, in long long, keeps the proportions; the short side never drops below 1.
  width =
      std::max(1, static_cast<int>(static_cast<long long>(width) * kLargestImageSide / largest));
  height =
      std::max(1, static_cast<int>(static_cast<long long>(height) * kLargestImageSide / largest));
}

bool terminalAnswersSixel() {
  if (std::getenv("TMUX") != nullptr || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    return false;
  int w = 0, h = 0;
  if (!terminalPixelSize(w, h)) return false;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios quiet = saved;
  // Without ICANON the reply can be read before a line end comes, and without ECHO it is not
  // printed.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  (void)!::write(STDOUT_FILENO, "\x1b[c", 3);
  char answer[128] = {};
  size_t length = 0;
  // The last byte stays zero, so the reply is a terminated string.
  while (length + 1 < sizeof answer) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // The 200 ms limit applies to each byte, not to the whole reply.
    if (::poll(&p, 1, 200) <= 0) break;
    ssize_t n = ::read(STDIN_FILENO, answer + length, 1);
    if (n <= 0) break;
    if (answer[length++] == 'c') break;
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return attributesListSixel(answer);
}

}  // namespace ksd
