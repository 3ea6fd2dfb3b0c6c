#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

// Writes the run's tables to dataDirectory + name + ".KTO" (name upper-cased
// and right-trimmed), the previous version becoming ".OLD". coded asks for a
// password first; leaving the dialog without one writes a plain file.
// Returns false when nothing was saved (the message was shown; the tables
// and the files on disk are as before), so the caller can try again.
bool saveAccountFile(Run& run, const std::string& name, bool coded);

}  // namespace ksd
