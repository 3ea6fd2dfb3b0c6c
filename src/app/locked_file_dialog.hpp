#pragma once
#include "platform/file_lock.hpp"
#include "ui/run.hpp"

namespace ksd {

// The box over the file selection when another session holds the file:
// "Datei wird bereits bearbeitet", who holds it, ENTER opens the file as a
// preview (never saved, no journal), ESC goes back. true for the preview.
bool lockedFileDialog(Run& run, const LockHolder& holder);

}  // namespace ksd
