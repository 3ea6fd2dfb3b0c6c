/*
 * Asks for a directory until one with account files is given, with an empty input standing for the
 * main directory. Only dataDirectory is changed, and only after the check has succeeded, so
 * leaving the dialog keeps the old path.
 */
#include "app/path_change_dialog.hpp"

#include "app/account_file_list.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

void drawPathPanel(Run& run) {
  setColor(run, 1, 7);
  for (int row = 6; row <= 15; ++row) printAt(run, row, 36, std::string(45, ' '));
  printAt(run, 13, 42, cp("Bitte  LAUFWERK und PFAD angeben"));
  printAt(run, 14, 42, cp("> ENTER < = KSD Hauptverzeichnis"));
  setForeground(run, 15);
  printAt(run, 7, 38, cp("Aktuell ->  ") + run.state.dataDirectory);
}

void reportNoAccountFiles(Run& run, const std::string& directory) {
  beep(run);
  setColor(run, 13, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 5, cp("Im Pfad   ") + directory + cp("   befinden sich keine Konto-Dateien"));
}

bool holdsAccountFiles(Run& run, const std::string& directory) {
  return !findAccountFiles(run, directory).empty();
}

}  // namespace

std::string directoryFromInput(const std::string& input) {
  std::string directory = cp437Upper(input);
  // The colon must come before the backslash test, since it makes a lone letter long enough for
  // it: "c" becomes "C", "C:" and then "C:\". A path that already ends in a backslash gets no
  // second one.
  if (directory.size() == 1) directory += ':';
  if (directory.size() > 1 && directory.back() != '\\') directory += '\\';
  return directory;
}

bool changePath(Run& run) {
  RunState& s = run.state;
  for (;;) {
    drawPathPanel(run);
    setColor(run, 15, 7);
    std::optional<std::string> input = lineInputOrEscape(run, cp("Neu     ->  "), 9, 38);
    // ESC gives no value at all, which differs from the empty text of a plain ENTER.
    if (!input) return false;
    // Without this way out a user whose main directory holds no account
    // file could never leave the dialog.
    if (input->empty() && !holdsAccountFiles(run, s.mainDirectory)) return false;
    std::string directory = input->empty() ? s.mainDirectory : directoryFromInput(*input);
    if (!holdsAccountFiles(run, directory)) {
      // The message stands on row 25, outside the panel's rows 6 to 15, so drawing the panel again
      // leaves it readable.
      reportNoAccountFiles(run, directory);
      continue;
    }
    s.dataDirectory = directory;
    return true;
  }
}

}  // namespace ksd
