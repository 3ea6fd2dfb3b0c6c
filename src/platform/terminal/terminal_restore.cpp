#include "platform/terminal/terminal_restore.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/file_lock.hpp"

namespace ksd {
namespace {

// The faults too (an assertion, a bug, a crash inside curses): none may
// leave the terminal raw. The handler ends the process with the signal.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT,
                            SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Read by the signal handler, so no allocation: fixed buffers set while the
// handlers are blocked.
char restoreBytes[512];
std::atomic<size_t> restoreLength{0};
struct termios savedModes;
std::atomic<bool> modesSaved{false};
std::atomic<bool> armed{false};
struct sigaction previousActions[std::size(kSignals)];

void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

extern "C" void restoreAndEnd(int signal) {
  int saved = errno;
  writeAll(STDOUT_FILENO, restoreBytes, restoreLength.load());
  if (modesSaved.load()) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
  removeHeldLockFiles();
  errno = saved;
  // End with the status the signal gives by default.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

void armTerminalRestore() {
  BlockedSignals blocked;
  if (::tcgetattr(STDIN_FILENO, &savedModes) == 0) modesSaved = true;
  struct sigaction action {};
  action.sa_handler = restoreAndEnd;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &previousActions[i]);
    // A signal the user chose to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
  armed = true;
}

void setTerminalRestoreSequence(const std::string& bytes) {
  BlockedSignals blocked;
  size_t length = std::min(bytes.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, bytes.data(), length);
  restoreLength = length;
}

void disarmTerminalRestore() {
  if (!armed.exchange(false)) return;
  BlockedSignals blocked;
  for (size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &previousActions[i], nullptr);
  restoreLength = 0;
  modesSaved = false;
}

}  // namespace ksd
