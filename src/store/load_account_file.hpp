#pragma once
#include <optional>
#include <string>

#include "store/load_outcome.hpp"
#include "store/password_coding.hpp"
#include "ui/run.hpp"

namespace ksd {

// Reads dataDirectory + name + ".KTO" into the run's tables, with the
// status box, the password check of a coded file and the progress line.
// A damaged file is reported on row 25 and gives Damaged, the file left as
// it is. The third wrong password shows its box and ends the run (FatalEnd).
// loaded, when given, receives the bytes read and the key a coded file was
// opened with, for the session journal of the file.
struct LoadedFile {
  std::string bytes;
  std::optional<CodingKey> key;
};
LoadOutcome loadAccountFile(Run& run, const std::string& name, LoadedFile* loaded = nullptr);

}  // namespace ksd
