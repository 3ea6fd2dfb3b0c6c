/*
 * Carries out undo and redo for the list screens and shows the resulting notice.
 */
#include "ledger/undo_keys.hpp"

#include "ledger/ledger_rows.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

std::string undoOrRedo(Run& run, bool redo) {
  std::optional<std::string> label;
  if (run.history) label = redo ? run.history->redo(run.state) : run.history->undo(run.state);
  // Without a history the label stays empty as well, so this also covers that case.
  if (!label) {
    beep(run);
    return {};
  }
  return cp(redo ? "Wiederholt: " : "Rückgängig: ") + *label;
}

void showStepNotice(Run& run, const std::string& notice) {
  if (notice.empty()) return;
  setColor(run, 14, 0);
  blankRow(run, 25);
  printAt(run, 25, 2, notice.substr(0, 78));
}

}  // namespace ksd
