/*
 * Sends print bytes to a file or device, or into the standard input of a spawned command;
 * makePrinter() picks which from the prefix of the setting. Both kinds open themselves at the
 * first write, and opening again during a job does nothing. Failures to open, write or close leave
 * through notReady() as a RunError. The destructors pass over errors, so a job's success is known
 * only after an explicit close().
 */
#include "platform/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
    fd_ = ::open(path_.c_str(), flags_ | O_CLOEXEC, 0644);
    if (fd_ < 0) notReady("printer " + path_, errno);
  }
  void write(std::string_view bytes) override {
    if (fd_ < 0) open();
    writeAll(fd_, bytes, "printer " + path_);
  }
  void close() override {
    int fd = fd_;
    // Cleared before the close, so that after a failure the destructor does not close a number
    // that may by then belong to another file.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) notReady("printer " + path_, errno);
  }

 private:
  std::string path_;
  int flags_;
  int fd_ = -1;
};

// Bytes go to the standard input of a spooler; its verdict comes at close.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::vector<std::string> argv) : argv_(std::move(argv)) {
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~CommandPrinter() override {
    // An exception leaving a destructor would end the program, so the spooler's failure is dropped
    // here.
    try {
      close();
    } catch (...) {
    }
  }
  void open() override {
    if (pid_ > 0) return;
    int pipeFds[2];
    // Close-on-exec keeps the write end out of the spooler, which would otherwise hold its own
    // input open and never see it end.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) notReady("printer command", errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    // The result is the error number itself, not errno. The argument pointers point into argv_,
    // which outlives the call.
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    if (rc != 0) {
      ::close(pipeFds[1]);
      notReady("printer command", rc);
    }
    pid_ = pid;
    fd_ = pipeFds[1];
  }
  void write(std::string_view bytes) override {
    if (pid_ <= 0) open();
    writeAll(fd_, bytes, "printer command");
  }
  void close() override {
    if (pid_ <= 0) return;
    // The write end must be closed before the wait: a spooler that reads until its input ends
    // would otherwise never finish, and waitpid() would block.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    int status = 0;
    pid_t pid = pid_;
    pid_ = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) notReady("printer command", EIO);
  }

 private:
  std::vector<std::string> argv_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<Printer> makePrinter(const std::string& setting) {
  auto starts = [&](std::string_view p) { return setting.rfind(p, 0) == 0; };
  // Without O_CREAT a mistyped device path fails at open instead of creating a plain file.
  if (starts("dev:")) return std::make_unique<FdPrinter>(setting.substr(4), O_WRONLY);
  if (starts("cmd:")) {
    std::istringstream words(setting.substr(4));
    std::vector<std::string> argv;
    for (std::string w; words >> w;) argv.push_back(w);
    if (argv.empty()) throw std::invalid_argument("printer command is empty");
    return std::make_unique<CommandPrinter>(std::move(argv));
  }
  std::string path = starts("file:") ? setting.substr(5) : setting;
  if (path.empty()) throw std::invalid_argument("printer file is empty");
  return std::make_unique<FdPrinter>(path, O_WRONLY | O_CREAT | O_APPEND);
}

}  // namespace ksd
