#pragma once
#include <string_view>

namespace ksd {

// Told about every account and slot while a file is read or written, so the
// screen can show how far it got, and when the reading or writing ended
// (done or not). The pure reader and writer know no screen.
class FileProgress {
 public:
  virtual ~FileProgress() = default;
  virtual void startAccount(std::string_view name) = 0;
  virtual void atSlot(int slot) = 0;
  virtual void end() {}
};

// Tells a progress (if any) the end when it leaves its scope.
struct ProgressEnd {
  FileProgress* progress;
  ~ProgressEnd() {
    if (progress) progress->end();
  }
};

}  // namespace ksd
