#include "platform/document_sink.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/dos_files.hpp"
#include "platform/printer.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

constexpr std::string_view kNumberMark = "%n";

[[noreturn]] void notReady(const std::string& what, int e) {
  throw RunError(e == ENOSPC ? err::kOutOfPaper : err::kDeviceIo, what);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the document is in place; only its durability is unsure
  ::fsync(fd);
  ::close(fd);
}

// The document is written to a temporary file of its own next to the target
// and put in place whole, so that a reader never sees half a document.
class FileSink : public DocumentSink {
 public:
  explicit FileSink(std::string pattern)
      : pattern_(std::move(pattern)), numbered_(pattern_.find(kNumberMark) != std::string::npos) {}
  ~FileSink() override { cancel(); }

  void open() override {
    if (fd_ >= 0) return;
    fd_ = createTemp();
    if (fd_ < 0) notReady("printer " + pattern_, errno);
    tempCreated_ = true;
  }

  void deliver(std::string_view document) override {
    open();
    try {
      writeAll(document);
      if (::fsync(fd_) != 0) notReady("printer " + pattern_, errno);
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) notReady("printer " + pattern_, errno);
      putInPlace();
    } catch (...) {
      cancel();
      throw;
    }
  }

  void cancel() noexcept override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (tempCreated_) ::unlink(temp_.c_str());
    tempCreated_ = false;
  }

 private:
  // The program's own kind of temporary name; one left by an earlier
  // process of the same id is not ours to remove, so the next is taken.
  int createTemp() {
    constexpr int kAttempts = 16;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
      temp_ = temporaryNameFor(pattern_, attempt);
      fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
  }

  void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        notReady("printer " + pattern_, errno);
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  void putInPlace() {
    if (!numbered_) {
      // A replaced document keeps the permissions the user gave it.
      struct stat old {};
      if (::stat(pattern_.c_str(), &old) == 0) ::chmod(temp_.c_str(), old.st_mode & 07777);
      if (::rename(temp_.c_str(), pattern_.c_str()) != 0) notReady("printer " + pattern_, errno);
      tempCreated_ = false;
    } else {
      for (;; ++next_) {
        const std::string target = numberedPath(pattern_, next_);
        // A second name fails where the name is taken, so no document of an
        // earlier run is ever replaced.
        if (::link(temp_.c_str(), target.c_str()) == 0) {
          ::unlink(temp_.c_str());
          tempCreated_ = false;
          break;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EXDEV)
          notReady("printer " + target, errno);
        // A file system without hard links: the name is tested, then taken.
        if (::access(target.c_str(), F_OK) == 0) continue;
        if (::rename(temp_.c_str(), target.c_str()) != 0) notReady("printer " + target, errno);
        tempCreated_ = false;
        break;
      }
      ++next_;
    }
    syncFolder(folderOf(pattern_));
  }

  std::string pattern_;
  bool numbered_;
  std::string temp_;
  int fd_ = -1;
  bool tempCreated_ = false;
  int next_ = 1;
};

// A spooler takes the document on its standard input and gives its verdict
// when it ends.
class CommandSink : public DocumentSink {
 public:
  explicit CommandSink(std::unique_ptr<Printer> command) : command_(std::move(command)) {}
  void open() override { command_->open(); }
  void deliver(std::string_view document) override {
    try {
      command_->write(document);
    } catch (...) {
      cancel();
      throw;
    }
    command_->close();
  }
  void cancel() noexcept override {
    try {
      command_->close();
    } catch (const std::exception&) {
      // Nothing was sent, so the command's verdict does not matter.
    }
  }

 private:
  std::unique_ptr<Printer> command_;
};

}  // namespace

std::string numberedPath(const std::string& pattern, int n) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, kNumberMark.size(), kNumberMark) == 0) {
      out += std::to_string(n);
      i += kNumberMark.size();
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::unique_ptr<DocumentSink> makeDocumentSink(const std::string& setting) {
  auto starts = [&](std::string_view p) { return setting.rfind(p, 0) == 0; };
  if (starts("dev:"))
    throw std::invalid_argument("a device takes only the raw form; PDF goes to file: or cmd:");
  if (starts("cmd:")) return std::make_unique<CommandSink>(makePrinter(setting));
  std::string path = starts("file:") ? setting.substr(5) : setting;
  if (path.empty()) throw std::invalid_argument("printer file is empty");
  return std::make_unique<FileSink>(std::move(path));
}

}  // namespace ksd
