/*
 * Turns typed input into an export file name and writes finished bytes under such a name. The
 * dialog repeats until a reading is not refused, and a RunError from the write ends as a message
 * on the screen and a false result.
 */
#include "print/export_file.hpp"

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/run_error.hpp"
#include "print/search_criteria.hpp"
#include "ui/file_name_rule.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr size_t kExportNameLength = 8;

void reportExportFailure(Run& run, int number) {
  tone(run, 200, 2);
  setColor(run, 14, 4);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 20, cp("Disketten- oder Laufwerk-Fehler  Nr. ") + numberText(number));
  waitKey(run);
}

}  // namespace

ExportNameReading readExportName(std::string_view typed) {
  std::string name(trimBlanks(typed));
  // Empty but not refused, so the dialog loop ends here as well.
  if (name.empty()) return {};
  // The cut comes before the dot is replaced: "kasse.2024" becomes "kasse.20", then "kasse-20" and
  // in the end KASSE-20.DAT.
  if (name.size() > kExportNameLength) name.resize(kExportNameLength);
  if (auto dot = name.find('.'); dot != std::string::npos) name[dot] = '-';
  name = searchCapitals(name);
  // The rule sees the name without its extension, so a second "." or any
  // path character is refused here.
  if (!isAcceptableFileName(name)) return {name + ".DAT", true};
  return {name + ".DAT", false};
}

std::string exportFileName(Run& run) {
  showMessageBox(run, Box::Export);
  for (;;) {
    // Row 25 is cleared in each round, which also removes a refused input.
    setColor(run, 14, 0);
    printAt(run, 25, 1, std::string(80, ' '));
    printAt(run, 25, 4, cp("Bitte DATEI-Name  angeben  ( max. 8 Buchstaben )  "));
    setForeground(run, 15);
    const ExportNameReading reading = readExportName(lineInput(run, "", 25, 54));
    if (!reading.refused) return reading.fileName;
    beep(run);
  }
}

bool writeExportFile(Run& run, const std::string& fileName, std::string_view bytes) {
  try {
    writeFileAtomically(*run.platform.files, fileName, bytes);
    return true;
  } catch (const RunError& e) {
    // Only a RunError is handled; other exceptions reach the caller.
    reportExportFailure(run, e.number());
    return false;
  }
}

}  // namespace ksd
