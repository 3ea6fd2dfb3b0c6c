#include "platform/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/run_error.hpp"

extern char** environ;

namespace ksd {
namespace {

[[noreturn]] void notReady(const std::string& what, int e) {
  throw RunError(e == ENOSPC ? err::kOutOfPaper : err::kDeviceIo, what);
}

void writeAll(int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      notReady(what, errno);
    }
    // One write() may take only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

class FdPrinter : public Printer {
 public:
  FdPrinter(std::string path, int flags) : path_(std::move(path)), flags_(flags) {}
  ~FdPrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void open() override {
    if (fd_ >= 0) return;
    // A printer file is a regular file of its own: never written through a
    // link planted at its name, nor a FIFO that would hang the opening.
    const bool file = (flags_ & O_CREAT) != 0;
    const int extra = file ? O_NOFOLLOW | O_NONBLOCK : 0;
    fd_ = ::open(path_.c_str(), flags_ | extra | O_CLOEXEC, 0644);
    if (fd_ < 0) notReady("printer " + path_, errno);
    struct stat st;
    if (file && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) ||
                 ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0)) {
      ::close(fd_);
      fd_ = -1;
      notReady("printer " + path_ + " is no regular file", EIO);
    }
  }
  void write(std::string_view bytes) override {
    if (fd_ < 0) open();
    writeAll(fd_, bytes, "printer " + path_);
  }
  void close() override {
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) notReady("printer " + path_, errno);
  }

 private:
  std::string path_;
  int flags_;
  int fd_ = -1;
};

// Bytes go to the standard input of a spooler; its verdict comes at close.
// A spooler that stops reading, or does not end once its input is closed,
// gets `limit` and is then ended with all it started (its own process
// group): the job counts as not printed. A job that lost bytes on the way
// stays not printed to its end: the rest of it goes nowhere.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::vector<std::string> argv, std::chrono::milliseconds limit)
      : argv_(std::move(argv)), limit_(limit) {
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~CommandPrinter() override {
    try {
      close();
    } catch (...) {
    }
  }
  void open() override {
    if (pid_ > 0) return;
    if (lost_) notReady("printer command", EIO);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) notReady("printer command", errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[0]);
    if (rc != 0) {
      ::close(pipeFds[1]);
      notReady("printer command", rc);
    }
    pid_ = pid;
    fd_ = pipeFds[1];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  void write(std::string_view bytes) override {
    if (pid_ <= 0) open();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n >= 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN) {
        const int e = errno;
        lose();  // no need to wait for the spooler's verdict
        notReady("printer command", e);
      }
      pollfd ready{fd_, POLLOUT, 0};
      if (::poll(&ready, 1, static_cast<int>(limit_.count())) == 0) {
        lose();
        notReady("printer command reads nothing", EIO);
      }
    }
  }
  void close() override {
    if (lost_) {
      lost_ = false;
      notReady("printer command", EIO);
    }
    if (pid_ <= 0) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const std::optional<int> status = waitWithin(limit_);
    if (!status) {
      end();
      notReady("printer command did not end", EIO);
    }
    pid_ = -1;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) notReady("printer command", EIO);
  }
  bool sendsAtClose() const override { return true; }

 private:
  // The spooler's exit status once it ended within `limit`.
  std::optional<int> waitWithin(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_ || (ended < 0 && errno == ECHILD)) return status;
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      const timespec step{0, 5'000'000};
      ::nanosleep(&step, nullptr);
    }
  }
  // The job is lost: its spooler is ended, and so is the job, at close.
  void lose() {
    end();
    lost_ = true;
  }
  // Ends the spooler and what it started, and reaps it.
  void end() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  std::vector<std::string> argv_;
  std::chrono::milliseconds limit_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool lost_ = false;  // bytes of this job went nowhere
};

}  // namespace

std::unique_ptr<Printer> makePrinter(const std::string& setting,
                                     std::chrono::milliseconds spoolerLimit) {
  auto starts = [&](std::string_view p) { return setting.rfind(p, 0) == 0; };
  if (starts("dev:")) return std::make_unique<FdPrinter>(setting.substr(4), O_WRONLY);
  if (starts("cmd:")) {
    std::istringstream words(setting.substr(4));
    std::vector<std::string> argv;
    for (std::string w; words >> w;) argv.push_back(w);
    if (argv.empty()) throw std::invalid_argument("Druckerbefehl ist leer");
    return std::make_unique<CommandPrinter>(std::move(argv), spoolerLimit);
  }
  std::string path = starts("file:") ? setting.substr(5) : setting;
  if (path.empty()) throw std::invalid_argument("keine Druckerdatei angegeben");
  return std::make_unique<FdPrinter>(path, O_WRONLY | O_CREAT | O_APPEND);
}

}  // namespace ksd
