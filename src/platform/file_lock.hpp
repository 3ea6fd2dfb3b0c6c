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
    Unavailable,  // no lock can be made here (a read-only folder, no flock)
  };

  FileLock() = default;
  // Tries once, without waiting. `lockPath` and `modeLike` are host paths;
  // the lock file takes the permissions of `modeLike` when that exists.
  static FileLock take(const std::string& lockPath, const std::string& modeLike);
  ~FileLock() { release(); }
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  bool heldByOther() const { return state_ == State::HeldByOther; }
  const LockHolder& holder() const { return holder_; }
  // Removes the lock file and lets go; nothing when not held.
  void release();

 private:
  State state_ = State::None;
  int fd_ = -1;
  std::string path_;
  LockHolder holder_;
};

// The name of this host, as lock files record it.
std::string hostName();

// Removes the lock files this process holds; safe inside a signal handler.
void removeHeldLockFiles();

}  // namespace ksd
