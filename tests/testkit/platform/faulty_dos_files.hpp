#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.hpp"

namespace ksd::test {

// A DosFiles over another one that fails on purpose, to show what a full
// disk, a failing step or a machine that stops at any moment leaves behind.
//
// A power cut leaves what a disk keeps without the program's help: a file's
// data up to its last sync (what a file held when it was opened to append
// counts as synced), and a folder's entries as its last sync left them: a
// name created, renamed or removed since is undone, the file a rename
// replaced or a removal took is back as far as its data was synced.
// duplicate() is the synced copy of a host without hard links, made through
// these calls, so that its steps can fail and stop too.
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
  // close, remove, rename, folder sync): the power is cut, and that call and
  // every later one throw Stopped.
  void stopBefore(int n) { stopAt_ = n; }
  // Cuts the power now, after the calls made so far; every later call
  // throws Stopped.
  void cutPower();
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
  void truncate(const std::string& path, uint64_t size) override;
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
  void renameToNew(const std::string& from, const std::string& to) override;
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
  // A file's data is on the disk up to here (a host path).
  void synced(const std::string& hostFile);

 private:
  // A change of a folder's entries that no sync of the folder made durable.
  struct EntryChange {
    enum class Kind { Created, Renamed, Removed };
    Kind kind;
    std::string path;  // host path: the name created, renamed to or removed
    std::string from;  // a rename's old name
    // What the name held on the disk before: the file a rename or a create
    // replaced, the one a removal took.
    std::optional<std::string> before;
  };
  std::optional<std::string> onDisk(const std::string& hostFile) const;
  void noteNewData(const std::string& hostFile, bool keepsContent);
  void renameBy(const std::string& from, const std::string& to,
                void (DosFiles::*rename)(const std::string&, const std::string&));
  void undo(const EntryChange& change) const;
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
  // Files whose data is on the disk only up to a length, by host path;
  // every other file is wholly there.
  std::map<std::string, uint64_t> syncedLength_;
  std::vector<EntryChange> entryChanges_;  // in the order they were made
};

}  // namespace ksd::test
