#pragma once
#include <string_view>

#include "store/load_outcome.hpp"
#include "ui/run.hpp"

namespace ksd {

// Row 25 in the error handler's colours with its warning tone, then a key:
// used where a file cannot be loaded or saved and the run goes on.
void showFileMessage(Run& run, std::string_view text);

// "Datei beschädigt !!  Zeile n  - nicht geladen"
void reportDamagedFile(Run& run, const LoadOutcome& outcome);
// "... Datei NICHT gesichert"
void reportNotSaved(Run& run, std::string_view reasonUtf8);

}  // namespace ksd
