#include "print/printer_profile_loader.hpp"

#include "print/printer_profile_reader.hpp"
#include "ui/error_handler.hpp"

namespace ksd {

ProfileLoad loadPrinterProfile(Run& run, const std::string& fileName) {
  std::string bytes;
  try {
    bytes = run.platform.files->readFile(fileName);
  } catch (const RunError& e) {
    return {false, e.number()};
  }
  ProfileReading reading = readPrinterProfile(bytes, run.state.printer.lineType);
  if (!reading.ok()) return {false, errorNumberOf(reading.damage)};
  run.state.printer = std::move(reading.profile);
  return {true, 0};
}

void loadMainPrinterProfile(Run& run) {
  std::string bytes;
  if (!guarded(run, IoChannel::Disk,
               [&] { bytes = run.platform.files->readFile(kMainPrinterProfile); }))
    throw FatalEnd{run.lastErrorNumber};
  ProfileReading reading = readPrinterProfile(bytes, run.state.printer.lineType);
  if (!reading.ok()) {
    handleRunError(run, IoChannel::Disk,
                   RunError(errorNumberOf(reading.damage), kMainPrinterProfile));
    // Only reached if the handler ever took such an error for a disk error.
    throw FatalEnd{run.lastErrorNumber};
  }
  run.state.printer = std::move(reading.profile);
}

}  // namespace ksd
