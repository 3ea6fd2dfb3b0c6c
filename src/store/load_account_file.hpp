#pragma once
#include <memory>
#include <optional>
#include <string>

#include "store/load_outcome.hpp"
#include "store/password_coding.hpp"
#include "store/strong_file.hpp"
#include "ui/run.hpp"

namespace ksd {

// What opening an account file came to: the outcome, and for a file that
// loaded the bytes read and the key a coded or strong file was opened with,
// which the session journal of the file starts from.
struct LoadedFile {
  LoadOutcome outcome;
  std::string bytes;
  std::optional<CodingKey> key;
  std::shared_ptr<const StrongKey> strongKey;

  bool loaded() const { return outcome.loaded(); }
};

// Reads dataDirectory + name + ".KTO" into the run's tables, with the
// status box, the password check of a coded or strong file and the
// progress line.
// A damaged file is reported on row 25 and gives Damaged, the file left as
// it is. The third wrong password shows its box and ends the run (FatalEnd).
LoadedFile loadAccountFile(Run& run, const std::string& name);

}  // namespace ksd
