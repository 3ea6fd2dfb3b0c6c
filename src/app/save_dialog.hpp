#pragma once
#include "ui/run.hpp"

namespace ksd {

enum class SaveChoice { Discard, Plain, Coded };

// The save box when the user leaves the file: ESC discards the session (preview
// mode is switched on so that nothing is saved), ENTER saves plain, C / c
// coded; N / n first ask for a new name (coded / plain). A new name passes
// the file-name rule; a refused one beeps and is asked again, an empty one
// keeps currentFileName.
SaveChoice saveDialog(Run& run);

}  // namespace ksd
