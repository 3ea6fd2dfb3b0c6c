#pragma once
#include <string>

namespace ksd {

// Who holds a lock: what the holder wrote into its lock file.
struct LockHolder {
  long pid = 0;
  std::string host;
};

// One writer per file: an flock on a lock file (NAME.LCK beside NAME.KTO)
// that holds the process id and host name of its holder. The kernel drops
// the flock when the holder ends in any way, so a lock file left by a killed
// process is simply taken over. The holder removes the file when it lets go,
// also when it is ended by a signal the terminal catches.
class FileLock {
 public:
  enum class State {
    None,         // nothing asked for, or released
    Held,         // this process holds the lock
    HeldByOther,  // another process holds it: see holder()
    Unavailable,  // no lock can be taken here: see problem()
  };
  // Why a lock is Unavailable. The file must then not be written: another
  // session could not see a writer here either.
  enum class Problem {
    None,
    Link,          // NAME.LCK is a symbolic or a hard link
    NotAFile,      // a folder, a FIFO or a device
    NoPermission,  // NAME.LCK belongs to someone who does not let us write it
    ReadOnly,      // the folder cannot be written (permissions, a read-only mount)
    DiskFull,      // no room for the lock file
    NoLocking,     // the file system takes no locks
    Missing,       // the folder is not there
  };

  FileLock() = default;
  // Tries once, without waiting. `lockPath` and `modeLike` are host paths;
  // the lock file takes the permissions of `modeLike` when that exists.
  // Only a regular file with one name, that this process may write, is
  // ever used as a lock file: anything else planted there (a link, a FIFO,
  // a folder) or a lock that cannot be written gives Unavailable, and a lock
  // file this call created is removed again when it could not be written.
  static FileLock take(const std::string& lockPath, const std::string& modeLike);
  // A lock that cannot be had, for the reason given.
  static FileLock unavailable(Problem problem);
  ~FileLock() { release(); }
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  bool heldByOther() const { return state_ == State::HeldByOther; }
  Problem problem() const { return problem_; }
  const LockHolder& holder() const { return holder_; }
  // Removes the lock file and lets go; nothing when not held.
  void release();

 private:
  State state_ = State::None;
  Problem problem_ = Problem::None;
  int fd_ = -1;
  std::string path_;
  LockHolder holder_;
};

// The name of this host, as lock files record it.
std::string hostName();

// Removes the lock files this process holds; safe inside a signal handler.
void removeHeldLockFiles();

}  // namespace ksd
