/*
 * Reads a printer profile and replaces the one in the run state only when reading found no damage;
 * one loader returns the error number, the one for the main profile throws FatalEnd.
 */
#include "print/printer_profile_loader.hpp"

#include "print/printer_profile_reader.hpp"
#include "ui/error_handler.hpp"

namespace ksd {

ProfileLoad loadPrinterProfile(Run& run, const std::string& fileName) {
  std::string bytes;
  try {
    bytes = run.platform.files->readFile(fileName, kSettingsFileBytes);
  } catch (const RunError& e) {
    // Only a RunError becomes a result; other exceptions pass through to the caller.
    return {false, e.number()};
  }
  ProfileReading reading = readPrinterProfile(bytes, run.state.printer.lineType);
  if (!reading.ok()) return {false, errorNumberOf(reading.damage)};
  run.state.printer = std::move(reading.profile);
  return {true, 0};
}

void loadMainPrinterProfile(Run& run) {
  std::string bytes;
  const Guarded read = guarded(run, IoChannel::Disk, [&] {
    bytes = run.platform.files->readFile(kMainPrinterProfile, kSettingsFileBytes);
  });
  if (!read) throw FatalEnd{read.errorNumber};
  ProfileReading reading = readPrinterProfile(bytes, run.state.printer.lineType);
  if (!reading.ok()) {
    const int number = errorNumberOf(reading.damage);
    // Damage is found after the guarded read has ended, so it is passed to the handler here.
    handleRunError(run, IoChannel::Disk, RunError(number, kMainPrinterProfile));
    // Only reached if the handler ever took such an error for a disk error.
    throw FatalEnd{number};
  }
  run.state.printer = std::move(reading.profile);
}

}  // namespace ksd
