/*
 * Writes the sums list in its file form under a name the user gives. The confirmation on row 25
 * appears only after a successful write, so a failure report there is not overwritten.
 */
#include "report/sums_export.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "print/export_file.hpp"
#include "report/sum_list.hpp"
#include "ui/screen.hpp"

namespace ksd {

void exportSumList(Run& run, const SumSheet& sheet, const SumSelection& selection) {
  const std::string name = exportFileName(run);
  if (name.empty()) return;
  if (!writeExportFile(run, name, sumListText(run.state, sheet, selection, false))) return;
  setColor(run, 10, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 24, cp("DATEI  ") + name + cp("  gesichert"));
  pauseSeconds(run, 1);
}

}  // namespace ksd
