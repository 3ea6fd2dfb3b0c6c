#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace ksd {
namespace {

// The lock files held, for the signal handler: fixed buffers, no allocation.
constexpr int kHeldSlots = 4;
constexpr size_t kPathRoom = 4096;
char heldPaths[kHeldSlots][kPathRoom];
std::atomic<bool> heldUsed[kHeldSlots];

// Returns -1 when the path with its terminator does not fit or the slots are all taken. take()
// ignores that: the lock still holds, only removeHeldLockFiles() will not know of it.
int rememberHeld(const std::string& path) {
  if (path.size() >= kPathRoom) return -1;
  for (int i = 0; i < kHeldSlots; ++i) {
    if (heldUsed[i].load()) continue;
    std::memcpy(heldPaths[i], path.c_str(), path.size() + 1);
    // Set after the copy, so that a signal arriving in between never finds a half-written path
    // marked as used.
    heldUsed[i] = true;
    return i;
  }
  return -1;
}

void forgetHeld(const std::string& path) {
  for (int i = 0; i < kHeldSlots; ++i)
    if (heldUsed[i].load() && path == heldPaths[i]) heldUsed[i] = false;
}

// "1234 box\n" gives pid 1234 and host "box". An empty or unreadable file gives pid 0 and no host,
// as when the holder has locked the file but not yet written to it.
LockHolder readHolder(int fd) {
  char buffer[512];
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  LockHolder holder;
  if (n <= 0) return holder;
  std::string_view text(buffer, static_cast<size_t>(n));
  const size_t blank = text.find(' ');
  holder.pid = std::atol(std::string(text.substr(0, blank)).c_str());
  if (blank != std::string_view::npos) {
    std::string_view host = text.substr(blank + 1);
    host = host.substr(0, host.find('\n'));
    holder.host = std::string(host);
  }
  return holder;
}

bool writeHolder(int fd) {
  const std::string text = std::to_string(::getpid()) + " " + hostName() + "\n";
  return ::ftruncate(fd, 0) == 0 &&
         ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// The file locked is still the one under the name: a holder that let go
// removed the name first, and a newer lock file may stand there now.
bool stillNamed(int fd, const std::string& path) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "?";
  return name;
}

FileLock FileLock::unavailable(Problem problem) {
  FileLock lock;
  lock.state_ = State::Unavailable;
  lock.problem_ = problem;
  return lock;
}

namespace {

FileLock::Problem problemOf(int e) {
  using P = FileLock::Problem;
  switch (e) {
    case ELOOP:
    case EMLINK:
      return P::Link;
    case EISDIR:
    case ENXIO:
    case ETXTBSY:
      return P::NotAFile;
    case EACCES:
    case EPERM:
      return P::NoPermission;
    case EROFS:
      return P::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return P::DiskFull;
    case ENOENT:
    case ENOTDIR:
      return P::Missing;
    default:
      return P::NoLocking;
  }
}

// What stands at `path` is fit to be a lock file: a regular file with no
// second name (a hard link to the account file would be cut by the holder
// record).
FileLock::Problem unfitness(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return FileLock::Problem::NoLocking;
  if (!S_ISREG(st.st_mode)) return FileLock::Problem::NotAFile;
  if (st.st_nlink != 1) return FileLock::Problem::Link;
  return FileLock::Problem::None;
}

// A lock file we may not write can still tell whether its holder is alive:
// flock needs only a descriptor open for reading.
std::optional<LockHolder> holderOfUnwritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<LockHolder> holder;
  if (unfitness(fd) == FileLock::Problem::None && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
      errno == EWOULDBLOCK)
    holder = readHolder(fd);
  ::close(fd);
  return holder;
}

// No lock file stands at `path` yet: one that this call makes, and only
// such a one, is removed again when it cannot be written.
bool lockFileMissing(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

FileLock FileLock::take(const std::string& lockPath, const std::string& modeLike) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const bool fresh = lockFileMissing(lockPath);
    // O_NONBLOCK: a FIFO planted at the name must not hang the opening.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int e = errno;
      if (e == EACCES || e == EPERM) {
        if (auto holder = holderOfUnwritable(lockPath)) {
          FileLock lock;
          lock.state_ = State::HeldByOther;
          lock.holder_ = *holder;
          return lock;
        }
        if (fresh) return unavailable(Problem::ReadOnly);
      }
      return unavailable(problemOf(e));
    }
    if (const Problem p = unfitness(fd); p != Problem::None) {
      ::close(fd);
      return unavailable(p);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      FileLock lock = unavailable(Problem::NoLocking);
      if (e == EWOULDBLOCK) {
        lock.state_ = State::HeldByOther;
        lock.problem_ = Problem::None;
        lock.holder_ = readHolder(fd);
      }
      ::close(fd);
      return lock;
    }
    if (!stillNamed(fd, lockPath)) {
      ::close(fd);
      continue;
    }
    struct stat like;
    if (::stat(modeLike.c_str(), &like) == 0 && S_ISREG(like.st_mode))
      (void)::fchmod(fd, like.st_mode & 0777);
    errno = 0;  // a short write sets none
    if (!writeHolder(fd)) {
      const int e = errno;
      // No empty lock file stays behind for the next session to wonder at.
      if (fresh) ::unlink(lockPath.c_str());
      ::close(fd);
      return unavailable(e == 0 ? Problem::DiskFull : problemOf(e));
    }
    FileLock lock;
    lock.state_ = State::Held;
    lock.fd_ = fd;
    lock.path_ = lockPath;
    lock.holder_ = {static_cast<long>(::getpid()), hostName()};
    rememberHeld(lockPath);
    return lock;
  }
  return unavailable(Problem::NoLocking);
}

FileLock::FileLock(FileLock&& other) noexcept
    : state_(other.state_),
      problem_(other.problem_),
      fd_(other.fd_),
      path_(std::move(other.path_)),
      holder_(other.holder_) {
  other.state_ = State::None;
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    state_ = other.state_;
    problem_ = other.problem_;
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    holder_ = other.holder_;
    other.state_ = State::None;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::release() {
  if (fd_ >= 0) {
    // The name goes while the lock is still held, so that nobody locks a
    // file that is about to vanish.
    forgetHeld(path_);
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  state_ = State::None;
  problem_ = Problem::None;
}

void removeHeldLockFiles() {
  for (int i = 0; i < kHeldSlots; ++i)
    if (heldUsed[i].load()) ::unlink(heldPaths[i]);
}

}  // namespace ksd
