#include "testkit/platform/faulty_dos_files.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/run_error.hpp"

namespace ksd::test {
namespace {

class FaultyOutputFile : public OutputFile {
 public:
  FaultyOutputFile(FaultyDosFiles& files, std::unique_ptr<OutputFile> inner, std::string path)
      : files_(files), inner_(std::move(inner)), path_(std::move(path)) {}

  void write(std::string_view bytes) override {
    files_.beforeChange(FaultyDosFiles::Op::Write);
    long long& left = files_.spaceLeft();
    if (left >= 0 && static_cast<long long>(bytes.size()) > left) {
      inner_->write(bytes.substr(0, static_cast<size_t>(left)));
      left = 0;
      throw RunError(err::kDiskFull, "write " + path_);
    }
    if (left >= 0) left -= static_cast<long long>(bytes.size());
    inner_->write(bytes);
    files_.rememberUnsynced(path_, true);
  }
  void sync() override {
    files_.beforeChange(FaultyDosFiles::Op::Sync);
    inner_->sync();
    files_.rememberUnsynced(path_, false);
  }
  void close() override {
    files_.beforeChange(FaultyDosFiles::Op::Close);
    inner_->close();
  }

 private:
  FaultyDosFiles& files_;
  std::unique_ptr<OutputFile> inner_;
  std::string path_;
};

}  // namespace

void FaultyDosFiles::failAt(Op op, int n, int errorNumber) {
  failures_.push_back({op, n, errorNumber});
}

void FaultyDosFiles::stop() {
  if (stopped_) throw Stopped{};
  stopped_ = true;
  // Unsynced data never reached the disk.
  for (const auto& path : unsynced_) std::filesystem::resize_file(inner_.hostPath(path), 0);
  throw Stopped{};
}

void FaultyDosFiles::beforeChange(Op op) {
  int n = ++calls_[static_cast<int>(op)];
  if (op != Op::Read) {
    ++changing_;
    if (stopped_ || (stopAt_ > 0 && changing_ >= stopAt_)) stop();
  } else if (stopped_) {
    stop();
  }
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->op == op && it->n == n) {
      int number = it->errorNumber;
      failures_.erase(it);
      throw RunError(number, "injected");
    }
  }
}

void FaultyDosFiles::rememberUnsynced(const std::string& path, bool unsynced) {
  auto it = std::find(unsynced_.begin(), unsynced_.end(), path);
  if (unsynced && it == unsynced_.end()) unsynced_.push_back(path);
  if (!unsynced && it != unsynced_.end()) unsynced_.erase(it);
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
  auto file = std::make_unique<FaultyOutputFile>(*this, inner_.create(path), path);
  rememberUnsynced(path, true);
  return file;
}

std::unique_ptr<OutputFile> FaultyDosFiles::createNew(const std::string& path,
                                                      const FileMode& mode) {
  beforeChange(Op::Create);
  auto file = std::make_unique<FaultyOutputFile>(*this, inner_.createNew(path, mode), path);
  rememberUnsynced(path, true);
  return file;
}

// What was there stays after a stop: only the appended bytes are at stake,
// and a step that did not reach the disk is left out at replay.
std::unique_ptr<OutputFile> FaultyDosFiles::openToAppend(const std::string& path) {
  beforeChange(Op::Create);
  return std::make_unique<FaultyOutputFile>(*this, inner_.openToAppend(path), path);
}

void FaultyDosFiles::remove(const std::string& path) {
  beforeChange(Op::Remove);
  inner_.remove(path);
  rememberUnsynced(path, false);
}

void FaultyDosFiles::rename(const std::string& from, const std::string& to) {
  beforeChange(Op::Rename);
  inner_.rename(from, to);
  // The data moves with the name.
  auto it = std::find(unsynced_.begin(), unsynced_.end(), from);
  if (it != unsynced_.end()) *it = to;
}

void FaultyDosFiles::syncFolderOf(const std::string& path) {
  beforeChange(Op::SyncFolder);
  inner_.syncFolderOf(path);
}

}  // namespace ksd::test
