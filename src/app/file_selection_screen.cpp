/*
 * Draws the file selection screen and turns key presses into a Selection for the caller. The list
 * shown is one longer than the vector of files: entry 0 makes a new file and entry n stands for
 * files[n - 1]. The key loop keeps only the current index; lasting changes, such as the preview
 * date, go into the run state. The draw helpers share the screen's current colours, so the order
 * in which they are called matters.
 */
#include "app/file_selection_screen.hpp"

#include "app/handover_file.hpp"
#include "app/path_change_dialog.hpp"
#include "ledger/date_input.hpp"
#include "model/date.hpp"
#include "platform/cp437.hpp"
#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kFirstListRow = 8;

// Names shorter than 8 characters are padded so that the ".KTO" endings line up: "GIRO" becomes
// "GIRO    .KTO". Longer names stay whole.
std::string entryText(const std::vector<std::string>& files, int index) {
  if (index == 0) return "NEUE - DATEI";
  std::string name = files[static_cast<size_t>(index - 1)];
  if (name.size() < 8) name.resize(8, ' ');
  return name + ".KTO";
}

int entryColor(int index) {
  return index == 0 ? 0 : 4;
}

void drawFrame(Run& run) {
  setBackground(run, 0);
  // The whole row is blanked first because the hint printed over it is shorter than 80 columns.
  printAt(run, 25, 1, std::string(80, ' '));
  setForeground(run, 12);
  printAt(
      run, 25, 3,
      cp("Datei mit Cursor-Tasten markieren und ") + cp("mit  > ENTER <  bzw. > F 8 <  anwählen"));
  setColor(run, 7, 0);
  printAt(run, 24, 1, std::string(80, static_cast<char>(223)));
  // 45 characters from column 36 end exactly at column 80. This rule parts the key panel above
  // from the settings below, and column 35 parts both from the list.
  printAt(run, 16, 36, std::string(45, static_cast<char>(220)));
  for (int row = 6; row <= 24; ++row) printAt(run, row, 35, " ");
}

void drawKeyPanel(Run& run) {
  setColor(run, 1, 7);
  printAt(run, 7, 40, cp("> F  4 <  =  Laufwerk / Pfad  wechseln"));
  printAt(run, 9, 40, cp("> F  8 <  =  Konto-Vorschau aktivieren"));
  printAt(run, 11, 40, cp("> F 10 <  =  KASSANDO  beenden  /  DOS"));
  printAt(run, 13, 44, cp("> ALT  1 <   bis   > ALT  0 <"));
  printAt(run, 14, 44, cp("Einstellung  Kontozahl ändern"));
}

// The path dialog draws its own panel where the key panel stands.
void blankKeyPanel(Run& run) {
  setColor(run, 1, 7);
  // Rows 6 to 15 stop just above the rule in row 16, so the settings below stay untouched.
  for (int row = 6; row <= 15; ++row) printAt(run, row, 36, std::string(45, ' '));
}

void drawSettings(Run& run) {
  const RunState& s = run.state;
  // Only the foreground is set here and in drawList; the background is the one drawKeyPanel left
  // behind.
  setForeground(run, 15);
  printAt(run, 17, 50, cp("Einstellungen"));
  printAt(run, 19, 40,
          cp("Zahl der Konten      max      :  ") + maskNumber(s.accountCountSetting, "####"));
  // The slot limit also counts the slots up to the carry-forward, which take no bookings of the
  // user, so they are subtracted for display.
  printAt(run, 21, 40,
          cp("Buchungen je Konto   max.     :  ") +
              maskNumber(s.slotLimit - kCarryForwardSlot, "####"));
  printAt(run, 23, 40,
          cp("Buchungen insgesamt  max. ca. :  ") + maskNumber(s.bookingCapacityEstimate, "####"));
}

void drawList(Run& run, const std::vector<std::string>& files) {
  setForeground(run, 6);
  printAt(run, 6, 2, cp("Pfad  "));
  setForeground(run, 1);
  print(run, run.state.dataDirectory + "*.KTO");
  const int count = static_cast<int>(files.size());
  for (int i = 0; i <= count; ++i) {
    setForeground(run, 14);
    printAt(run, kFirstListRow + i, 7, maskNumber(i, "##"));
    setForeground(run, entryColor(i));
    printAt(run, kFirstListRow + i, 15, entryText(files, i));
  }
}

// Starts one column left of the text drawn by drawList and adds a blank on both sides, so the bar
// is wider than the name while the name itself stays in column 15. Deselecting must print the same
// width, or the ends of the bar would remain.
void drawEntry(Run& run, const std::vector<std::string>& files, int index, bool selected) {
  if (selected)
    setColor(run, 11, 0);
  else
    setColor(run, entryColor(index), 7);
  printAt(run, kFirstListRow + index, 14, " " + entryText(files, index) + " ");
}

// F8: the file opens at a later working date, or normally when the date
// given is not later. With preview mode on, the date field takes any valid
// date, so ENTER on the offered working date opens the file as usual instead
// of trapping the user until a later date is typed.
void choosePreviewDate(Run& run) {
  RunState& s = run.state;
  // Must be set before enterDate, because the date field accepts later dates only in preview mode.
  s.previewMode = true;
  std::string date = enterDate(run, DateRule::NotAfterWorkingDate, 25, s.workingDate);
  if (dateNumber(date) > s.workingDateNumber) {
    // The text and the number are two forms of one date and have to change together.
    s.workingDate = date;
    s.workingDateNumber = dateNumber(date);
  } else {
    s.previewMode = false;
  }
}

// Valid indexes run from 0 to count inclusive, because of the extra entry 0. With 3 files, going
// up from 0 gives 3 and going down from 3 gives 0.
int wrapped(int index, int count) {
  if (index < 0) return count;
  if (index > count) return 0;
  return index;
}

}  // namespace

void drawFileSelection(Run& run, const std::vector<std::string>& files) {
  drawFrame(run);
  drawKeyPanel(run);
  drawSettings(run);
  drawList(run, files);
}

Selection runFileSelection(Run& run, const std::vector<std::string>& files) {
  const int count = static_cast<int>(files.size());
  // Starts on the first file so that ENTER opens it at once; an empty list starts on the new-file
  // entry.
  int index = count > 0 ? 1 : 0;
  drawFileSelection(run, files);
  for (;;) {
    drawEntry(run, files, index, true);
    const Key k = waitKey(run);
    // The bar is removed before the key is looked at, while index still names the old entry;
    // otherwise two entries would look selected after a move.
    drawEntry(run, files, index, false);
    if (k == key::up())
      index = wrapped(index - 1, count);
    else if (k == key::down())
      index = wrapped(index + 1, count);
    else if (int digit = key::altDigit(k); digit >= 0)
      return {SelectionAction::ChangeCount, 0, digit == 0 ? 10 : digit};
    else if (k == key::f(4)) {
      // When the path change is refused, the panel area is blanked before redrawing, since
      // drawKeyPanel prints only its text lines and would leave parts of the dialog between them.
      // The index is kept.
      if (changePath(run)) return {SelectionAction::ChangePath, 0, 0};
      blankKeyPanel(run);
      drawFileSelection(run, files);
    } else if (k == key::f(8) && index >= 1) {
      choosePreviewDate(run);
      return {SelectionAction::OpenFile, index, 0};
    } else if (k == key::f(10)) {
      return {SelectionAction::End, 0, 0};
    } else if (k == key::enter()) {
      if (index == 0) return {SelectionAction::NewFile, 0, 0};
      return {SelectionAction::OpenFile, index, 0};
    }
  }
}

void endAtFileSelection(Run& run) {
  clearRows(run, 6);
  // The hand-over file lives only while the program runs.
  guarded(run, IoChannel::Disk, [&] {
    // The file may be absent, so its existence is checked first; both disk calls run inside
    // guarded.
    if (run.platform.files->exists(kHandOverFileName))
      run.platform.files->remove(kHandOverFileName);
  });
  showMessageBox(run, Box::Farewell);
}

}  // namespace ksd
