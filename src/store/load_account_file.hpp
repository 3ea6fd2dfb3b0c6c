#pragma once
#include <string>

#include "store/load_outcome.hpp"
#include "ui/run.hpp"

namespace ksd {

// Reads dataDirectory + name + ".KTO" into the run's tables, with the
// status box, the password check of a coded file and the progress line.
// A damaged file is reported on row 25 and gives Damaged, the file left as
// it is. The third wrong password shows box 70 and ends the run (FatalEnd).
LoadOutcome loadAccountFile(Run& run, const std::string& name);

}  // namespace ksd
