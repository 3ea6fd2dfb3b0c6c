#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_files.hpp"

namespace ksd::test {

// A DosFiles over another one that fails on purpose, to show what a full
// disk, a failing step or a machine that stops at any moment leaves behind.
class FaultyDosFiles : public DosFiles {
 public:
  enum class Op { Create, Write, Sync, Close, Remove, Rename, SyncFolder, Read };

  explicit FaultyDosFiles(DosFiles& inner) : inner_(inner) {}

  // Writes beyond this many bytes in total (from now on) write what still
  // fits and then fail with error 61.
  void diskFullAfter(size_t bytes) { spaceLeft_ = static_cast<long long>(bytes); }
  // The n-th call (from 1) of op fails with the error number, once.
  void failAt(Op op, int n, int errorNumber);
  // The machine stops before the n-th changing call (create, write, sync,
  // close, remove, rename, folder sync): that call and every later one
  // throw Stopped, and data written but not synced is lost, as after a
  // power cut.
  void stopBefore(int n) { stopAt_ = n; }
  bool stopped() const { return stopped_; }
  int changingCalls() const { return changing_; }
  int calls(Op op) const { return calls_[static_cast<int>(op)]; }

  struct Stopped {};

  std::vector<std::string> findFiles(const std::string& pattern) override;
  bool exists(const std::string& path) override;
  bool isDirectory(const std::string& path) override;
  std::optional<uint64_t> fileSize(const std::string& path) override {
    return inner_.fileSize(path);
  }
  std::string readFile(const std::string& path, uint64_t maxBytes = kLargestReadBytes) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  std::unique_ptr<OutputFile> createNew(const std::string& path, const FileMode& mode) override;
  std::unique_ptr<OutputFile> openToAppend(const std::string& path) override;
  void truncate(const std::string& path, uint64_t size) override {
    beforeChange(Op::Write);
    inner_.truncate(path, size);
  }
  std::optional<unsigned> permissions(const std::string& path) override {
    return inner_.permissions(path);
  }
  std::optional<std::string> modifiedAt(const std::string& path) override {
    return inner_.modifiedAt(path);
  }
  void makeFolder(const std::string& path) override {
    beforeChange(Op::Create);
    inner_.makeFolder(path);
  }
  void remove(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncFolderOf(const std::string& path) override;
  std::string hostPath(const std::string& path) override { return inner_.hostPath(path); }
  // A full disk leaves no room for the lock file either.
  FileLock takeLock(const std::string& lockPath, const std::string& like) override {
    if (spaceLeft_ == 0) return FileLock::unavailable(FileLock::Problem::DiskFull);
    return inner_.takeLock(lockPath, like);
  }

  // Used by the files it hands out.
  void beforeChange(Op op);
  long long& spaceLeft() { return spaceLeft_; }
  void rememberUnsynced(const std::string& path, bool unsynced);

 private:
  void stop();
  DosFiles& inner_;
  long long spaceLeft_ = -1;  // -1: no limit
  struct Failure {
    Op op;
    int n;
    int errorNumber;
  };
  std::vector<Failure> failures_;
  int calls_[8] = {};
  int changing_ = 0;
  int stopAt_ = 0;
  bool stopped_ = false;
  std::vector<std::string> unsynced_;
};

}  // namespace ksd::test
