#pragma once
#include <string>

#include "platform/file_lock.hpp"
#include "ui/run.hpp"

namespace ksd {

// The box over the file selection when the file cannot be had for writing:
// another session holds it ("Datei wird bereits bearbeitet" and who), or its
// lock cannot be taken ("Sperrdatei nicht nutzbar:" and why). ENTER opens
// the file as a preview (never saved, no journal), ESC goes back. true for
// the preview.
bool lockedFileDialog(Run& run, const FileLock& lock, const std::string& lockName);

}  // namespace ksd
