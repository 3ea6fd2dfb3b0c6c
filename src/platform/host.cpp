/*
 * Wraps host calls for files, environment, standard descriptors and terminal prompts, and reports
 * host failures through return values. The line readers all end in readLimitedLine(), which takes
 * one line from a descriptor; the two terminal prompts open /dev/tty themselves, so they work even
 * when standard input is redirected.
 */
#include "platform/host.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/dos_files.hpp"
#include "platform/run_error.hpp"

extern char** environ;

namespace ksd {

std::string hostCurrentDirectory() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string() : here.string();
}

std::map<std::string, std::string> hostEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    // Splits at the first '=', so the value may hold more of them: A=b=c gives A the value b=c. An
    // entry without one is skipped.
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

bool ensureHostFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The answer comes from this check, since create_directories also returns false for a folder
  // that already exists.
  return std::filesystem::is_directory(path, ec);
}

bool hostFileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool hostIsLink(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself; stat would follow the link and report its target.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool hostFolderExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool writeHostFileAtomically(const std::string& path, const std::string& bytes,
                             Durability durability) {
  HostPathFiles files;
  try {
    writeFileAtomically(files, path, bytes, std::nullopt, durability);
    return true;
  } catch (const RunError&) {
    return false;
  }
}

int openClosedStandardDescriptors() {
  int closed = 0;
  // The upward order matters: once 0 is filled, 1 is the lowest that can be free. With 0 and 2
  // closed the result is 1 | 4 = 5.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1 << fd;
    // The lowest free descriptor is this one.
    if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) break;
  }
  return closed;
}

bool closeStandardOutput() {
  // ferror also tells of a write that failed earlier, which this flush alone might not report.
  // Below, fclose stands first in the condition so that it runs even after a failed flush.
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  return std::fclose(stdout) == 0 && flushed;
}

void forbidCoreDumps() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

bool removeHostFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace ksd

#include <termios.h>

namespace ksd {

LineRead readLimitedLine(int fd, std::string& line) {
  line.clear();
  // Chunks where the rest can be given back (a file: the offset goes back
  // to the end of the line); single bytes from a pipe, whose next line
  // belongs to the next reader. Either way a line longer than the limit is
  // refused before more is read (a descriptor on /dev/zero never ends).
  const bool seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
  char chunk[256];
  bool any = false;
  for (;;) {
    ssize_t n = ::read(fd, chunk, seekable ? sizeof chunk : 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EBADF) return LineRead::Closed;
    // At the end of input a last line without a newline still counts as read.
    if (n <= 0) return any ? LineRead::Read : LineRead::Empty;
    any = true;
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        // Steps back over the bytes after the newline: with n = 256 and the newline at i = 9 the
        // move is -246, so the next read starts at byte 10 of this chunk.
        if (i + 1 < n) (void)::lseek(fd, i + 1 - n, SEEK_CUR);
        return LineRead::Read;
      }
      if (chunk[i] != '\r') line += chunk[i];
      if (line.size() > kMaxLineFromFd) {
        line.assign(line.size(), '\0');
        line.clear();
        return LineRead::TooLong;
      }
    }
  }
}

bool readLineFromFd(int fd, std::string& line) {
  // A bare newline is a line too: the result is true with an empty string. Empty, Closed and
  // TooLong all become false.
  return readLimitedLine(fd, line) == LineRead::Read;
}

bool readSecretFromTerminal(const std::string& prompt, std::string& secret) {
  int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  termios saved{};
  bool haveTerm = ::tcgetattr(fd, &saved) == 0;
  if (haveTerm) {
    termios quiet = saved;
    // Only the echo goes off; the terminal's own line editing stays as it was. TCSAFLUSH also
    // discards input typed before the prompt.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  (void)!::write(fd, prompt.data(), prompt.size());
  bool ok = readLineFromFd(fd, secret);
  if (haveTerm) ::tcsetattr(fd, TCSAFLUSH, &saved);
  (void)!::write(fd, "\n", 1);
  ::close(fd);
  return ok;
}

bool readLineFromTerminal(const std::string& prompt, std::string& line) {
  int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  (void)!::write(fd, prompt.data(), prompt.size());
  bool ok = readLineFromFd(fd, line);
  ::close(fd);
  return ok;
}

}  // namespace ksd
