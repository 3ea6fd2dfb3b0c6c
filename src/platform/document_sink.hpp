#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.hpp"
#include "platform/printer.hpp"

namespace ksd {

// Where a printout laid out as one document goes. One open..deliver (or
// cancel) is one printout; failures raise RunError 57 (27 for a full disk).
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  // Proves the destination reachable before anything is laid out: the
  // temporary file is created, or the command started.
  virtual void open() = 0;
  // Sends the whole document and ends the job.
  virtual void deliver(std::string_view document) = 0;
  // Ends an open job without sending anything.
  virtual void cancel() noexcept = 0;
};

// A printer setting for documents: "file:PATH" (or a bare path) replaces
// PATH atomically with each document, and "%n" in PATH numbers the documents
// instead, from 1 on, skipping names that exist; "cmd:COMMAND" sends it to
// the standard input of a command run without a shell. A device takes only
// the raw form, so "dev:" is refused. A file is written through `files`.
// Throws std::invalid_argument.
std::unique_ptr<DocumentSink> makeDocumentSink(
    const std::string& setting, std::chrono::milliseconds spoolerLimit = kDefaultSpoolerLimit,
    DosFiles& files = hostPathFiles());

// The path for document number n: every "%n" replaced by n.
std::string numberedPath(const std::string& pattern, int n);

}  // namespace ksd
