#include "ledger/undo_keys.hpp"

#include "ledger/ledger_rows.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

HistoryMove historyMoveOf(Key k) {
  return k == Key('R') ? HistoryMove::Redo : HistoryMove::Undo;
}

std::string moveInHistory(Run& run, HistoryMove move, int shownAccount) {
  const bool redo = move == HistoryMove::Redo;
  std::optional<UndoHistory::Exchanged> done;
  if (run.history) done = redo ? run.history->redo(run.state) : run.history->undo(run.state);
  if (!done) {
    beep(run);
    return {};
  }
  // A line number means the line of the step's own account: where another
  // account is shown, the notice says which.
  std::string notice = cp(redo ? "Wiederholt: " : "Rückgängig: ");
  if (done->account >= 0 && done->account != shownAccount)
    notice += "Konto " + std::to_string(done->account + 1) + "  ";
  return notice + done->label;
}

void showStepNotice(Run& run, const std::string& notice) {
  if (notice.empty()) return;
  setColor(run, 14, 0);
  blankRow(run, 25);
  printAt(run, 25, 2, notice.substr(0, 78));
}

}  // namespace ksd
