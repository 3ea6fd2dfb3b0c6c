/*
 * Passes file work on to an inner file system while injecting errors, a full disk and a power cut
 * at a chosen step. Operations that change the disk, and whole-file reads, first go through
 * beforeChange, which counts them and may throw instead of letting them happen. Two records model
 * what a cut would lose: syncedLength_ holds how many bytes of a file have reached the disk, and
 * entryChanges_ lists creations, renames and removals whose folder is not yet synced. Syncing a
 * file raises the first, syncing a folder clears entries from the second, and cutPower rewinds the
 * real files to what both leave standing.
 */
#include "testkit/platform/faulty_dos_files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/run_error.hpp"

namespace ksd::test {
namespace {

namespace fs = std::filesystem;

// Reports each step to the FaultyDosFiles that opened it, so that object must outlive the file.
class FaultyOutputFile : public OutputFile {
 public:
  FaultyOutputFile(FaultyDosFiles& files, std::unique_ptr<OutputFile> inner, std::string path,
                   std::string hostFile)
      : files_(files),
        inner_(std::move(inner)),
        path_(std::move(path)),
        hostFile_(std::move(hostFile)) {}

  void write(std::string_view bytes) override {
    files_.beforeChange(FaultyDosFiles::Op::Write);
    long long& left = files_.spaceLeft();
    // A negative spaceLeft means no limit. With 10 bytes left, a write of 25 puts 10 in the file,
    // sets the rest to 0 and throws, as a disk filling up midway does.
    if (left >= 0 && static_cast<long long>(bytes.size()) > left) {
      inner_->write(bytes.substr(0, static_cast<size_t>(left)));
      left = 0;
      throw RunError(err::kDiskFull, "write " + path_);
    }
    if (left >= 0) left -= static_cast<long long>(bytes.size());
    inner_->write(bytes);
  }
  void sync() override {
    files_.beforeChange(FaultyDosFiles::Op::Sync);
    inner_->sync();
    // Noted only after the inner sync returned, so a sync that throws leaves the old length in
    // force.
    files_.synced(hostFile_);
  }
  void close() override {
    files_.beforeChange(FaultyDosFiles::Op::Close);
    inner_->close();
  }

 private:
  FaultyDosFiles& files_;
  std::unique_ptr<OutputFile> inner_;
  std::string path_, hostFile_;
};

std::string folderOf(const std::string& hostFile) {
  // Normalized as text, so "a/./b/F" and "a/b/F" give the same folder when syncFolderOf compares
  // them.
  return fs::path(hostFile).parent_path().lexically_normal().string();
}

void writeWhole(const std::string& hostFile, const std::string& bytes) {
  std::ofstream(hostFile, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

void FaultyDosFiles::failAt(Op op, int n, int errorNumber) {
  // The number n is matched against the running count of that operation, so calls made before this
  // one count too.
  failures_.push_back({op, n, errorNumber});
}

std::optional<std::string> FaultyDosFiles::onDisk(const std::string& hostFile) const {
  std::error_code error;
  if (!fs::is_regular_file(hostFile, error)) return std::nullopt;
  std::ifstream in(hostFile, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string data = bytes.str();
  // A file without an entry counts as wholly on the disk; one with an entry shows only its synced
  // bytes.
  if (auto it = syncedLength_.find(hostFile); it != syncedLength_.end() && data.size() > it->second)
    data.resize(it->second);
  return data;
}

// A file created or cut to nothing holds nothing on the disk until its
// sync; one opened to append keeps what it held.
void FaultyDosFiles::noteNewData(const std::string& hostFile, bool keepsContent) {
  if (!keepsContent) {
    syncedLength_[hostFile] = 0;
    return;
  }
  std::error_code error;
  const uint64_t size = fs::file_size(hostFile, error);
  // An existing entry stays: a file created, never synced and then reopened to append still has 0
  // bytes on the disk.
  syncedLength_.try_emplace(hostFile, error ? 0 : size);
}

void FaultyDosFiles::synced(const std::string& hostFile) {
  std::error_code error;
  const uint64_t size = fs::file_size(hostFile, error);
  if (!error) syncedLength_[hostFile] = size;
}

void FaultyDosFiles::undo(const EntryChange& change) const {
  std::error_code error;
  switch (change.kind) {
    case EntryChange::Kind::Created:
      fs::remove(change.path, error);
      break;
    case EntryChange::Kind::Renamed:
      // The moved file must go back to its old name before the overwritten target is written again
      // below, or its data would be lost.
      if (fs::exists(change.path, error)) fs::rename(change.path, change.from, error);
      break;
    case EntryChange::Kind::Removed:
      break;
  }
  if (change.before) writeWhole(change.path, *change.before);
}

void FaultyDosFiles::cutPower() {
  stopped_ = true;
  // Lengths are kept under the current names, so files are cut before any rename is undone. A file
  // synced at 100 bytes and grown to 140 goes back to 100.
  for (const auto& [hostFile, length] : syncedLength_) {
    std::error_code error;
    if (fs::is_regular_file(hostFile, error) && fs::file_size(hostFile, error) > length)
      fs::resize_file(hostFile, length, error);
  }
  syncedLength_.clear();
  // Newest first, since a later change may build on an earlier one, such as a rename of a file
  // just created.
  for (auto change = entryChanges_.rbegin(); change != entryChanges_.rend(); ++change)
    undo(*change);
  entryChanges_.clear();
}

void FaultyDosFiles::stop() {
  // The cut happens once; later calls that reach here only throw again.
  if (!stopped_) cutPower();
  throw Stopped{};
}

void FaultyDosFiles::beforeChange(Op op) {
  int n = ++calls_[static_cast<int>(op)];
  // Reads have their own count but do not advance changing_, so extra reads do not shift the stop
  // point. With stopAt_ at 3, two changes go through and the third is not carried out.
  if (op != Op::Read) {
    ++changing_;
    if (stopped_ || (stopAt_ > 0 && changing_ >= stopAt_)) stop();
  } else if (stopped_) {
    stop();
  }
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->op == op && it->n == n) {
      // Copied out before the erase invalidates the iterator. Each failure fires once, so a retry
      // gets through.
      int number = it->errorNumber;
      failures_.erase(it);
      throw RunError(number, "injected");
    }
  }
}

std::vector<std::string> FaultyDosFiles::findFiles(const std::string& pattern) {
  return inner_.findFiles(pattern);
}
bool FaultyDosFiles::exists(const std::string& path) {
  return inner_.exists(path);
}
bool FaultyDosFiles::isDirectory(const std::string& path) {
  return inner_.isDirectory(path);
}

std::string FaultyDosFiles::readFile(const std::string& path, uint64_t maxBytes) {
  beforeChange(Op::Read);
  return inner_.readFile(path, maxBytes);
}

std::unique_ptr<OutputFile> FaultyDosFiles::create(const std::string& path) {
  beforeChange(Op::Create);
  const std::string hostFile = inner_.hostPath(path);
  // Looked up before the inner create empties the file. A name that already existed gets no entry
  // change: after a cut it remains, but empty until synced.
  const std::optional<std::string> before = onDisk(hostFile);
  auto file = std::make_unique<FaultyOutputFile>(*this, inner_.create(path), path, hostFile);
  if (!before) entryChanges_.push_back({EntryChange::Kind::Created, hostFile, {}, std::nullopt});
  noteNewData(hostFile, false);
  return file;
}

std::unique_ptr<OutputFile> FaultyDosFiles::createNew(const std::string& path,
                                                      const FileMode& mode) {
  beforeChange(Op::Create);
  const std::string hostFile = inner_.hostPath(path);
  auto file =
      std::make_unique<FaultyOutputFile>(*this, inner_.createNew(path, mode), path, hostFile);
  entryChanges_.push_back({EntryChange::Kind::Created, hostFile, {}, std::nullopt});
  noteNewData(hostFile, false);
  return file;
}

std::unique_ptr<OutputFile> FaultyDosFiles::openToAppend(const std::string& path) {
  // Opening to append counts as a Create for failAt.
  beforeChange(Op::Create);
  const std::string hostFile = inner_.hostPath(path);
  auto file = std::make_unique<FaultyOutputFile>(*this, inner_.openToAppend(path), path, hostFile);
  noteNewData(hostFile, true);
  return file;
}

void FaultyDosFiles::truncate(const std::string& path, uint64_t size) {
  beforeChange(Op::Write);
  inner_.truncate(path, size);
  // Shrinking takes effect on the disk model at once: 100 synced bytes cut to 60 become 60, while
  // a size of 200 leaves 100.
  if (auto it = syncedLength_.find(inner_.hostPath(path)); it != syncedLength_.end())
    it->second = std::min(it->second, size);
}

void FaultyDosFiles::remove(const std::string& path) {
  beforeChange(Op::Remove);
  const std::string hostFile = inner_.hostPath(path);
  // Read while the file still exists, and only its synced part, since that is all a cut could
  // bring back.
  std::optional<std::string> before = onDisk(hostFile);
  inner_.remove(path);
  syncedLength_.erase(hostFile);
  entryChanges_.push_back({EntryChange::Kind::Removed, hostFile, {}, std::move(before)});
}

void FaultyDosFiles::rename(const std::string& from, const std::string& to) {
  renameBy(from, to, &DosFiles::rename);
}

void FaultyDosFiles::renameToNew(const std::string& from, const std::string& to) {
  renameBy(from, to, &DosFiles::renameToNew);
}

void FaultyDosFiles::renameBy(const std::string& from, const std::string& to,
                              void (DosFiles::*rename)(const std::string&, const std::string&)) {
  beforeChange(Op::Rename);
  const std::string hostFrom = inner_.hostPath(from), hostTo = inner_.hostPath(to);
  // What the target held on the disk, kept so that undo can restore a replaced file.
  std::optional<std::string> before = onDisk(hostTo);
  (inner_.*rename)(from, to);
  // The data moves with the name.
  syncedLength_.erase(hostTo);
  // Without an entry the moved file was wholly on the disk, and stays so under its new name.
  if (auto it = syncedLength_.find(hostFrom); it != syncedLength_.end()) {
    syncedLength_[hostTo] = it->second;
    syncedLength_.erase(hostFrom);
  }
  entryChanges_.push_back({EntryChange::Kind::Renamed, hostTo, hostFrom, std::move(before)});
}

void FaultyDosFiles::syncFolderOf(const std::string& path) {
  beforeChange(Op::SyncFolder);
  inner_.syncFolderOf(path);
  const std::string folder = folderOf(inner_.hostPath(path));
  // Renames are judged by their target's folder. Data lengths are untouched, so a new file whose
  // folder is synced but not its data survives a cut as an empty file.
  std::erase_if(entryChanges_,
                [&](const EntryChange& change) { return folderOf(change.path) == folder; });
}

}  // namespace ksd::test
