#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace ksd {

// The device LPT1: bytes pass unchanged. One open..close is one print job. A
// printer that cannot be reached raises RunError 57, a full device 27.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void open() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // The printout's own page ends here. A character printer learns it from
  // the bytes alone (the profile's form feed), so it ignores this.
  virtual void endPage() {}
  // True for a printer that sends the whole printout at close: a failure
  // there has lost all of it, so it is reported as "not ready" at once.
  virtual bool sendsAtClose() const { return false; }
};

// How long a spooler may take to read, and to end once its input is closed.
inline constexpr std::chrono::seconds kDefaultSpoolerLimit{60};

// A printer setting: "file:PATH" appends to a regular file (never through a
// symbolic link), "dev:PATH" writes to an existing device (a link to one,
// as udev makes them, is followed), "cmd:COMMAND" pipes the bytes to a spooler command run
// without a shell (split on blanks), ended after `spoolerLimit` without
// progress; a bare path means file:. Throws std::invalid_argument for an
// empty setting.
std::unique_ptr<Printer> makePrinter(const std::string& setting,
                                     std::chrono::milliseconds spoolerLimit = kDefaultSpoolerLimit);

}  // namespace ksd
