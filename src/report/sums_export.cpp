#include "report/sums_export.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/run_error.hpp"
#include "report/sum_list.hpp"
#include "ui/file_name_rule.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kExportBox = 99;

// The typed name as an export file name: its first 8 characters with the
// first point made a dash, ".DAT", capitals; empty when it is not a plain
// name (a path, a device, a wildcard).
std::string exportNameOf(const std::string& typed) {
  std::string name = trimBlanks(typed).substr(0, 8);
  if (auto dot = name.find('.'); dot != std::string::npos) name[dot] = '-';
  if (!isAcceptableFileName(name)) return {};
  return cp437Upper(name + ".DAT");
}

// Asks until the answer is empty (cancel) or a name that stays a file name
// in the main directory.
std::string askExportFileName(Run& run) {
  showMessageBox(run, kExportBox);
  for (;;) {
    setColor(run, 14, 0);
    printAt(run, 25, 1, std::string(80, ' '));
    const std::string prompt = cp("Bitte DATEI-Name  angeben  ( max. 8 Buchstaben )  ");
    printAt(run, 25, 4, prompt);
    setForeground(run, 15);
    const std::string typed = lineInput(run, "", 25, 4 + static_cast<int>(prompt.size()));
    if (trimBlanks(typed).empty()) return {};
    if (std::string name = exportNameOf(typed); !name.empty()) return name;
    beep(run);
  }
}

void confirmSaved(Run& run, const std::string& name) {
  setColor(run, 10, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 24, cp("DATEI  ") + name + cp("  gesichert"));
  pauseSeconds(run, 1);
}

// A failed export must not cost the session its unsaved bookings: it is
// reported and the screen goes on.
void reportFailure(Run& run, const RunError& error) {
  run.lastErrorNumber = error.number();
  tone(run, 200, 2);
  setColor(run, 14, 4);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 20, cp("Disketten- oder Laufwerk-Fehler    Nr. ") + numberText(error.number()));
  waitKey(run);
}

}  // namespace

void exportSumList(Run& run, const SumSheet& sheet, const SumSelection& selection) {
  const std::string name = askExportFileName(run);
  if (name.empty()) return;
  try {
    writeFileAtomically(*run.platform.files, name, sumListText(run.state, sheet, selection, false));
  } catch (const RunError& error) {
    reportFailure(run, error);
    return;
  }
  confirmSaved(run, name);
}

}  // namespace ksd
