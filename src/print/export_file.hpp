#pragma once
#include <string>
#include <string_view>

#include "ui/run.hpp"

namespace ksd {

// The reading of a typed export name: the file name (NAME.DAT, capitals),
// empty when nothing was typed; refused when what was typed is no plain
// name of the main directory (a path, a wildcard, a device, ...).
struct ExportNameReading {
  std::string fileName;
  bool refused = false;
};

// Blanks around the input dropped, the first 8 characters kept, the first
// "." made "-", ".DAT" added, capitals; then the name check every typed
// file name passes.
ExportNameReading readExportName(std::string_view typed);

// The name dialog of every export: the export box stays on screen while row 25 asks
// for the name. A refused name beeps and is asked again; an empty input
// gives an empty name (nothing is written).
std::string exportFileName(Run& run);

// Writes an export file into the main directory in one piece, so that a
// failure leaves an older file of the name as it was and no partial file.
// A failure is reported on row 25 with its error number and a key is read;
// the run goes on. False when the file was not written.
bool writeExportFile(Run& run, const std::string& fileName, std::string_view bytes);

}  // namespace ksd
