#include "app/file_session.hpp"

#include <optional>
#include <string>
#include <vector>

#include "app/account_file_list.hpp"
#include "app/accounts_list.hpp"
#include "app/file_selection_screen.hpp"
#include "app/locked_file_dialog.hpp"
#include "app/main_menu.hpp"
#include "app/new_file_dialog.hpp"
#include "app/opening_report.hpp"
#include "app/refused_load_dialog.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "store/account_file_lock.hpp"
#include "store/backup_files.hpp"
#include "store/budget_file.hpp"
#include "store/file_replacement.hpp"
#include "store/journal_keeper.hpp"
#include "store/load_account_file.hpp"
#include "ui/screen.hpp"
#include "ui/status_box.hpp"

namespace ksd {
namespace {

// The values a restart carries besides the data directory.
struct Restart {
  int accountCount = 0;
  int openPosition = 0;  // 0: show the file selection
  bool keepPreview = false;
};

RunOutcome restartWith(const Run& run, const StartParameters& start, const Restart& r) {
  const RunState& s = run.state;
  CommandLine c;
  c.preview = r.keepPreview && s.previewMode;
  c.date = c.preview ? s.workingDate : start.rememberedDate;
  c.accountLetter = accountLetterFor(r.accountCount);
  c.openLetter = openLetterFor(r.openPosition);
  c.dataDirectory = s.dataDirectory;
  return RunOutcome{true, c.text(), 0, {}};
}

RunOutcome restartWithDefaultCount(const Run& run, const StartParameters& start) {
  return restartWith(run, start, {run.state.defaultAccountCount, 0, false});
}

// The file is open: a journal left by a lost session is offered, due entries
// are booked, the main menu runs with the journal kept at every key wait,
// and the run restarts at the file selection. The journal goes only when the
// main menu was left normally (the file saved or discarded); a run that ends
// in any other way leaves it for the next opening. A session left without
// saving keeps its journal as NAME.JRO, so that one wrong key is not final.
RunOutcome workOnFile(Run& run, const StartParameters& start, const JournalBase& base = {},
                      std::optional<CodingKey> key = std::nullopt,
                      std::shared_ptr<const StrongKey> strongKey = {}) {
  JournalKeeper journal(run, run.state.currentFileName, base, key, std::move(strongKey));
  const bool keepJournal = !run.state.previewMode;
  if (keepJournal) journal.offerRecovery();
  markTextIndexesStale(run.state);
  DueBookingRecorder events(run);
  // After a replay this books only what fell due since the lost session.
  const int dueBooked = bookAllDueEntries(run.state, &events);
  if (keepJournal) journal.arm(dueBooked);
  // Undo goes back as far as the tables the opening left.
  UndoHistory history(run.state);
  struct Attach {
    Run& run;
    ~Attach() { run.history = nullptr; }
  } attach{run};
  run.history = &history;
  const LeftFile left = mainMenu(run, events.booked);
  if (keepJournal) journal.finish(left == LeftFile::Saved);
  return restartWithDefaultCount(run, start);
}

// The lock of the current file for the rest of the session. Only a session
// that holds it writes the file or its journal: when another session holds
// it or it cannot be taken, the user chooses between a preview, which never
// saves and keeps no journal, and the file selection (nullopt). A drive
// that is not there is left to the loading to report.
std::optional<FileLock> lockCurrentFile(Run& run) {
  RunState& s = run.state;
  DosFiles& files = *run.platform.files;
  FileLock lock = lockAccountFile(files, s.dataDirectory, s.currentFileName);
  if (lock.held()) {
    tidyLeftovers(files, s.dataDirectory, s.currentFileName);
    const FileBase final = finalFileOf(files, s.dataDirectory, s.currentFileName);
    if (final.folder != s.dataDirectory) tidyLeftovers(files, final.folder, final.name);
    return lock;
  }
  if (lock.state() != FileLock::State::None &&
      !lockedFileDialog(run, lock, s.currentFileName + ".LCK"))
    return std::nullopt;
  s.previewMode = true;
  s.previewOfLockedFile = true;
  return lock;
}

RunOutcome openListedFile(Run& run, const StartParameters& start,
                          const std::vector<std::string>& files, int entry) {
  RunState& s = run.state;
  s.currentFileName = cp437Upper(trimBlanks(files[static_cast<size_t>(entry - 1)]));
  const std::optional<FileLock> lock = lockCurrentFile(run);
  if (!lock) return restartWith(run, start, {s.accountCountSetting, 0, false});
  LoadedFile loaded = loadAccountFile(run, s.currentFileName);
  const LoadOutcome& outcome = loaded.outcome;
  switch (outcome.result) {
    case LoadResult::Loaded: {
      const JournalBase base = journalBaseOf(loaded.bytes);
      // The bytes read are in the tables now: their memory goes back before
      // the session, for the bytes of a save.
      std::string().swap(loaded.bytes);
      s.openedFile = {s.currentFileName, true, base.size, base.checksum};
      s.budgets =
          loadBudgetFile(*run.platform.files, s.dataDirectory, s.currentFileName, s.amountScale,
                         loaded.strongKey.get(), loaded.key ? &*loaded.key : nullptr);
      return workOnFile(run, start, base, loaded.key, loaded.strongKey);
    }
    case LoadResult::TooManyAccounts:
    case LoadResult::TooManySlots: {
      RefusedLoadChoice choice = refusedLoadDialog(run, outcome);
      return restartWith(run, start, {choice.accountCount, choice.fileCanBeHeld ? entry : 0, true});
    }
    default:
      // The damage was reported; a new run starts from clean tables at the
      // file selection, and the file stays as it is.
      return restartWith(run, start, {s.accountCountSetting, 0, false});
  }
}

RunOutcome createNewFile(Run& run, const StartParameters& start) {
  if (!newFileDialog(run)) return restartWithDefaultCount(run, start);
  const std::optional<FileLock> lock = lockCurrentFile(run);
  if (!lock) return restartWithDefaultCount(run, start);
  accountsList(run);
  return workOnFile(run, start);
}

}  // namespace

RunOutcome runFileSession(Run& run, const CommandLine&, const StartParameters& start) {
  drawStatusBox(run);
  const std::vector<std::string> files = findAccountFiles(run, run.state.dataDirectory);
  const int openAtOnce = start.openAtOnce;
  // A position beyond the list (the directory changed since the restart was
  // asked for) shows the selection screen instead.
  if (openAtOnce >= 1 && openAtOnce <= static_cast<int>(files.size())) {
    drawFileSelection(run, files);
    return openListedFile(run, start, files, openAtOnce);
  }
  Selection selection = runFileSelection(run, files);
  switch (selection.action) {
    case SelectionAction::OpenFile:
      return openListedFile(run, start, files, selection.entry);
    case SelectionAction::NewFile:
      return createNewFile(run, start);
    case SelectionAction::ChangeCount:
      return restartWith(run, start, {selection.accountCount, 0, false});
    case SelectionAction::ChangePath:
      return restartWithDefaultCount(run, start);
    case SelectionAction::End:
      endAtFileSelection(run);
      return {};
  }
  return {};
}

}  // namespace ksd
