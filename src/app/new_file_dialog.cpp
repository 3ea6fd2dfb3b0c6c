#include "app/new_file_dialog.hpp"

#include <string>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "store/save_account_file.hpp"
#include "ui/file_name_rule.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// The typed name, trimmed; asked again with a beep while it is refused.
std::string askForName(Run& run) {
  for (;;) {
    clearRows(run, 7);
    setForeground(run, 1);
    printAt(run, 10, 5, cp("Datei-Namen eingeben   ( max. 8 Buchstaben   und ohne .KTO )"));
    setForeground(run, 5);
    printAt(run, 11, 50, cp("-------------     ^^^^^^^^"));
    setForeground(run, 12);
    printAt(run, 12, 30, cp("> ENTER <  =  Abbrechen"));
    setForeground(run, 14);
    std::string name(trimBlanks(lineInput(run, "", 10, 68)));
    // An empty name leaves the loop without a check, so ENTER alone or a line of blanks cancels.
    if (name.empty() || isAcceptableFileName(name)) return name;
    beep(run);
  }
}

// A new file may take the name of an existing one and replaces it at the
// first save; what stands there when the name is taken is what it replaces,
// so that a file appearing or changing after that moment is still kept.
RunState::OpenedFile targetAsNamed(Run& run) {
  const RunState& s = run.state;
  // Unreadable now: taken as not there, so that whatever stands there at the
  // save is kept.
  return accountFileOnDisk(*run.platform.files, s.dataDirectory, s.currentFileName)
      .value_or(RunState::OpenedFile{s.currentFileName, false, 0, 0});
}

void showNewFileSettings(Run& run) {
  const RunState& s = run.state;
  setForeground(run, 14);
  printAt(run, 17, 8, s.currentFileName + ".KTO");
  setForeground(run, 4);
  printAt(run, 17, 30,
          numberText(s.accountCountSetting) + cp(" Konten mit max. ") +
              numberText(s.slotLimit - kCarryForwardSlot) + cp(" Buchungen je Konto"));
  setForeground(run, 1);
  printAt(run, 20, 5, cp("Wieviele Komma-Stellen   ( 0  oder  2 )           > ENTER <  =  2"));
}

}  // namespace

bool newFileDialog(Run& run) {
  std::string name = askForName(run);
  if (name.empty()) return false;
  RunState& s = run.state;
  s.currentFileName = cp437Upper(name);
  s.openedFile = targetAsNamed(run);
  showNewFileSettings(run);
  s.amountScale = waitKey(run) == Key('0') ? 1 : 100;
  return true;
}

}  // namespace ksd
