#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.hpp"

namespace ksd {

// A file being written. Errors are raised as RunError (61 disk full, 70 access
// denied, 57 device I/O, ...).
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  // Flushes and syncs to the disk.
  virtual void sync() = 0;
  virtual void close() = 0;
};

// The permissions a new file gets: those of the existing file `like` (a DOS
// path; empty or missing: the process's umask applied to 0666), never more
// than `limit`.
struct FileMode {
  std::string like;
  unsigned limit = 0777;
};

// How much the program reads of one file at most: every reader sets the
// bound of its kind of file (settings and profiles a few kilobytes, account
// files and their journals what the largest tables need, statements
// kLargestStatementBytes); this one is the largest of them.
inline constexpr uint64_t kLargestReadBytes = 128ull << 20;
inline constexpr uint64_t kSettingsFileBytes = 64ull << 10;

// How reading a descriptor to its end came out (readUpTo below).
enum class ReadUpTo { Read, TooLarge, Failed };

// The file system as the program sees it: DOS paths such as C:\DATEN\HAUS.KTO.
// Drive letters map to host folders, names match case-insensitively, a path
// that starts with '/' is a host path. Relative paths are relative to the main
// directory (the program's current directory).
class DosFiles {
 public:
  virtual ~DosFiles() = default;
  // The names (no folder) of the files matching a pattern such as
  // C:\DATEN\*.KTO, in the order the directory search returns them; a name
  // with a control character is left out, as it cannot be opened by it.
  virtual std::vector<std::string> findFiles(const std::string& pattern) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool isDirectory(const std::string& path) = 0;
  // The size of an existing file.
  virtual std::optional<uint64_t> fileSize(const std::string& path) = 0;
  // The whole file; 53 when it does not exist, FileTooLarge (7) when it
  // holds more than `maxBytes`, found out before anything is read.
  virtual std::string readFile(const std::string& path, uint64_t maxBytes = kLargestReadBytes) = 0;
  // The same bytes and the same errors, handed to `piece` a part at a time,
  // for a reader that keeps none of them (a checksum): the whole file need
  // not be in memory at once.
  virtual void readFileInPieces(const std::string& path, uint64_t maxBytes,
                                const std::function<void(std::string_view)>& piece) {
    piece(readFile(path, maxBytes));
  }
  // Creates or truncates a file for writing (never through a link).
  virtual std::unique_ptr<OutputFile> create(const std::string& path) = 0;
  // Creates a file that does not exist yet; an existing name, a symbolic
  // link among them, is never opened (58).
  virtual std::unique_ptr<OutputFile> createNew(const std::string& path, const FileMode& mode) = 0;
  // Opens an existing file (never through a link) to write at its end.
  virtual std::unique_ptr<OutputFile> openToAppend(const std::string& path) = 0;
  // Cuts an existing file back to `size` bytes (never through a link).
  virtual void truncate(const std::string& path, uint64_t size) = 0;
  // The permission bits of an existing file.
  virtual std::optional<unsigned> permissions(const std::string& path) = 0;
  // When an existing file was last written, as local time "YYYYMMDD-HHMMSS"
  // (so that such stamps sort as the times do).
  virtual std::optional<std::string> modifiedAt(const std::string& path) = 0;
  // Creates a folder unless it exists.
  virtual void makeFolder(const std::string& path) = 0;
  virtual void remove(const std::string& path) = 0;
  // Replaces `to` if it exists.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the name `to` only while that name is free: 58
  // when it is taken, so that no file is ever replaced.
  virtual void renameToNew(const std::string& from, const std::string& to);
  // Makes renames and removals in the folder of `path` durable.
  virtual void syncFolderOf(const std::string& path) = 0;
  // Gives the complete, durable content of `from` a second name `to`
  // (replacing `to`): a synced copy here; a hard link where the host has them.
  virtual void duplicate(const std::string& from, const std::string& to);
  // The host path a DOS path stands for.
  virtual std::string hostPath(const std::string& path) = 0;
  // When `path` is a symbolic link to a file: the path of the file it
  // finally leads to (a host path in the program's code page, so a DOS path
  // too); otherwise, or when that path has no code page form, nullopt.
  virtual std::optional<std::string> linkTarget(const std::string& path);
  // Whether `path` is a folder itself (no symbolic link to one) that belongs
  // to this process's user.
  virtual bool isOwnFolder(const std::string& path);
  // The writer's lock at `lockPath` for a file whose permissions it takes
  // from `like` (FileLock::take).
  virtual FileLock takeLock(const std::string& lockPath, const std::string& like);
};

// The real file system.
class HostDosFiles : public DosFiles {
 public:
  // mainDirectory: a host folder; drives: letter (upper case) -> host folder.
  // Drive C maps to mainDirectory unless drives says otherwise.
  HostDosFiles(std::string mainDirectory, std::map<char, std::string> drives = {});

  std::vector<std::string> findFiles(const std::string& pattern) override;
  bool exists(const std::string& path) override;
  bool isDirectory(const std::string& path) override;
  std::optional<uint64_t> fileSize(const std::string& path) override;
  std::string readFile(const std::string& path, uint64_t maxBytes = kLargestReadBytes) override;
  void readFileInPieces(const std::string& path, uint64_t maxBytes,
                        const std::function<void(std::string_view)>& piece) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  std::unique_ptr<OutputFile> createNew(const std::string& path, const FileMode& mode) override;
  std::unique_ptr<OutputFile> openToAppend(const std::string& path) override;
  void truncate(const std::string& path, uint64_t size) override;
  std::optional<unsigned> permissions(const std::string& path) override;
  std::optional<std::string> modifiedAt(const std::string& path) override;
  void makeFolder(const std::string& path) override;
  void remove(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  void renameToNew(const std::string& from, const std::string& to) override;
  void syncFolderOf(const std::string& path) override;
  void duplicate(const std::string& from, const std::string& to) override;
  std::string hostPath(const std::string& path) override;

 private:
  // Opens the file, hands it to `read` and turns its outcome into the errors
  // readFile gives.
  void readOpened(const std::string& path, const std::function<ReadUpTo(int)>& read);
  std::string mainDirectory_;
  std::map<char, std::string> drives_;
};

// Host paths as they are, for the files the launcher and the printer write
// where the user says: no drive letters, no case matching, no code page.
class HostPathFiles : public HostDosFiles {
 public:
  HostPathFiles() : HostDosFiles(".") {}
  std::string hostPath(const std::string& path) override { return path; }
};

// The host's files under host paths as they are, for what the program reads
// and writes where the user names it; one for the process, as it holds
// nothing of its own.
DosFiles& hostPathFiles();

// Reads an open descriptor to its end, but never more than `maxBytes`: a
// regular file's size is checked before anything is read. Into `data`, or
// handed to `piece` a part at a time.
ReadUpTo readUpTo(int fd, uint64_t maxBytes, std::string& data);
ReadUpTo readUpTo(int fd, uint64_t maxBytes, const std::function<void(std::string_view)>& piece);

// DOS wildcard match of one name (no folder), case-insensitive: * and ?.
bool matchesPattern(std::string_view pattern, std::string_view name);

// The name of a temporary file for `target`: the target's name, this
// process's id and ".$$$" (HAUS.KTO.4711.$$$); a later attempt adds a count.
std::string temporaryNameFor(const std::string& target, int attempt = 0);

// A temporary file beside `target`, under a name of its own, created
// exclusively, so that no two writers, nor two processes, ever share one and
// a planted file or link is never written through. `path` receives its name.
std::unique_ptr<OutputFile> createTemporaryFor(DosFiles& files, const std::string& target,
                                               const FileMode& mode, std::string& path);

// How durable a written file is: synced, the file and the rename in its
// folder, or only whole for every reader (also after a kill), for a file
// that lives for the run and is written anew at the next start.
enum class Durability { Synced, ForTheRun };

// A new file being written under a temporary name of its own beside
// `target` (createTemporaryFor) until it is put in place. Whatever is not put
// in place is removed again when the object goes.
class PendingFile {
 public:
  PendingFile(DosFiles& files, std::string target, const FileMode& mode);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Before finish().
  void write(std::string_view bytes) { out_->write(bytes); }
  // Ends the writing, once: the temporary file synced (unless ForTheRun) and
  // closed.
  void finish(Durability durability = Durability::Synced);
  // Finishes and renames the file onto the target, which replaces the name,
  // never what a link points to; then syncs the folder (unless ForTheRun).
  void putInPlace(Durability durability = Durability::Synced);
  // Where the file is until it is put in place; one that a caller gives
  // another name itself is still removed under this one.
  const std::string& temporaryPath() const { return temp_; }

 private:
  DosFiles& files_;
  std::string target_;
  std::string temp_;
  std::unique_ptr<OutputFile> out_;
};

// Writes a whole file so that no crash or full disk leaves a half-written file
// where a complete one was: a PendingFile, synced, then renamed into place.
// On failure the temporary file is removed and the error raised again. The
// file keeps the permissions of the one it replaces unless `mode` says
// otherwise.
void writeFileAtomically(DosFiles& files, const std::string& path, std::string_view bytes,
                         std::optional<FileMode> mode = std::nullopt,
                         Durability durability = Durability::Synced);

}  // namespace ksd
