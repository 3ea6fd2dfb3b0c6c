#include "platform/document_sink.hpp"

#include <optional>
#include <stdexcept>

#include "platform/dos_files.hpp"
#include "platform/printer.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

constexpr std::string_view kNumberMark = "%n";

// The document is written to a temporary file of its own next to the target
// and put in place whole, so that a reader never sees half a document.
class FileSink : public DocumentSink {
 public:
  FileSink(std::string pattern, DosFiles& files)
      : pattern_(std::move(pattern)),
        numbered_(pattern_.find(kNumberMark) != std::string::npos),
        files_(files) {}

  void open() override {
    if (!pending_)
      asPrinter(pattern_, [&] { pending_.emplace(files_, pattern_, FileMode{pattern_}); });
  }

  void deliver(std::string_view document) override {
    open();
    try {
      asPrinter(pattern_, [&] { pending_->write(document); });
      if (numbered_)
        putInPlaceNumbered();
      else
        asPrinter(pattern_, [&] { pending_->putInPlace(); });
    } catch (...) {
      cancel();
      throw;
    }
    pending_.reset();
  }

  void cancel() noexcept override { pending_.reset(); }

 private:
  // Failures of the file are those of a printer: a full disk is out of paper.
  static RunError printerError(const RunError& e, const std::string& path) {
    return RunError(e.number() == err::kDiskFull ? err::kOutOfPaper : err::kDeviceIo,
                    "printer " + path);
  }
  template <class Step>
  static void asPrinter(const std::string& path, Step step) {
    try {
      step();
    } catch (const RunError& e) {
      throw printerError(e, path);
    }
  }

  void putInPlaceNumbered() {
    asPrinter(pattern_, [&] { pending_->finish(); });
    const std::string temp = pending_->temporaryPath();
    for (;; ++next_) {
      const std::string target = numberedPath(pattern_, next_);
      // Only a free name is taken, so no document of an earlier run is ever
      // replaced.
      try {
        files_.renameToNew(temp, target);
        break;
      } catch (const RunError& e) {
        if (e.number() != err::kFileExists) throw printerError(e, target);
      }
    }
    ++next_;
    pending_.reset();
    asPrinter(pattern_, [&] { files_.syncFolderOf(pattern_); });
  }

  std::string pattern_;
  bool numbered_;
  DosFiles& files_;
  std::optional<PendingFile> pending_;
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

std::unique_ptr<DocumentSink> makeDocumentSink(const std::string& setting,
                                               std::chrono::milliseconds spoolerLimit,
                                               DosFiles& files) {
  auto starts = [&](std::string_view p) { return setting.rfind(p, 0) == 0; };
  if (starts("dev:"))
    throw std::invalid_argument("ein Gerät nimmt nur raw; PDF geht an file: oder cmd:");
  if (starts("cmd:")) return std::make_unique<CommandSink>(makePrinter(setting, spoolerLimit));
  std::string path = starts("file:") ? setting.substr(5) : setting;
  if (path.empty()) throw std::invalid_argument("keine Druckerdatei angegeben");
  return std::make_unique<FileSink>(std::move(path), files);
}

}  // namespace ksd
