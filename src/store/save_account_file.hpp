#pragma once
#include <optional>
#include <string>

#include "model/run_state.hpp"
#include "platform/dos_files.hpp"
#include "store/account_file_writer.hpp"
#include "store/file_progress.hpp"
#include "store/file_replacement.hpp"
#include "store/password_coding.hpp"
#include "store/strong_file.hpp"
#include "ui/run.hpp"

namespace ksd {

enum class SaveResult { Saved, TooLarge, NoReadBack, ChangedOnDisk, NotReplaced };

// What writing the tables came to. Anything but Saved leaves the files on
// disk as they were.
struct SaveOutcome {
  SaveResult result = SaveResult::Saved;
  AmountTooLarge tooLarge;         // when TooLarge
  std::optional<int> backupError;  // saved, but the dated copy of the previous
                                   // version was not written (its error number)
  // A strong save: earlier versions left in the classic coding, or the error
  // that kept them from being sealed.
  int earlierLeftCoded = 0;
  std::optional<int> sealError;
};

// What stands at dataDirectory + name + ".KTO" now, as the changed-on-disk
// check of a save compares it: there or not, its size and checksum; nullopt
// when it cannot be read.
std::optional<RunState::OpenedFile> accountFileOnDisk(DosFiles& files,
                                                      const std::string& dataDirectory,
                                                      const std::string& name);

// The save every caller goes through, sessions and commands alike: the
// tables formatted under the working date (coded with `key` when given),
// a coded file read back, a file changed on disk since it was opened
// (state.openedFile) left alone, dataDirectory + name + ".KTO" replaced
// with the previous version as ".OLD" and kept in backup\ under its date.
// With a strong key the file is sealed instead (key is then nullptr), and
// its earlier versions in the clear with it.
SaveOutcome writeAccountFile(DosFiles& files, const RunState& state, const std::string& name,
                             const CodingKey* key, const SaveStep& step,
                             FileProgress* progress = nullptr,
                             const StrongKey* strongKey = nullptr);

// Writes the run's tables to dataDirectory + name + ".KTO" (name upper-cased
// and right-trimmed), the previous version becoming ".OLD". coded asks for a
// password first; leaving the dialog without one writes a plain file.
// Returns false when nothing was saved (the message was shown; the tables
// and the files on disk are as before), so the caller can try again.
bool saveAccountFile(Run& run, const std::string& name, bool coded);

}  // namespace ksd
