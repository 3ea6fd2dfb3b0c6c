/*
 * Offers the printer profiles as a list in which the cursor keys move a highlight, and applies the
 * choice to the run. printerChoices builds the list once, drawScreen paints the fixed parts, and
 * the loop in runPrinterSelection then repaints just the entry being entered or left. It ends on
 * ESC, on a line type key or on a profile that loads; a profile that fails to load puts a message
 * on row 25 and the loop goes on.
 */
#include "print/printer_selection_screen.hpp"

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "print/line_types.hpp"
#include "print/printer_profile_loader.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kChoiceWidth = 12;

void drawScreen(Run& run, const std::vector<std::string>& choices) {
  clearRows(run, 6);
  setColor(run, 12, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 5,
          cp("Drucker mit den  Cursor-Tasten  auswählen") + "      Linientyp  mit   0 - 1 - 2");
  setColor(run, 0, 7);
  printAt(run, 7, 12, "D R U C K E R A U S W A H L");
  setForeground(run, 11);
  printAt(run, 7, 50, "akt. Linientyp  =  " + numberText(run.state.printer.lineType));
  setForeground(run, 15);
  printAt(run, 10, 50, cp("Linientyp  0 =   ═ ╪ ─ ┼ │"));
  printAt(run, 12, 50, "Linientyp  1 =   = = - -  ");
  printAt(run, 14, 50, "Linientyp  2 =   k e i n e");
  setForeground(run, 1);
  printAt(run, 9, 27, "Hauptdrucker");
  setForeground(run, 4);
  // Starts at entry 1 because runPrinterSelection draws entry 0 highlighted straight away. With 15
  // files the last one lands on row 24, just above the message row.
  for (size_t i = 1; i < choices.size(); ++i) printAt(run, 9 + static_cast<int>(i), 12, choices[i]);
}

void drawChoice(Run& run, const std::vector<std::string>& choices, int i, bool selected) {
  if (selected)
    setColor(run, 11, 0);
  else
    setColor(run, 4, 7);
  // The added blank sits at column 11, so the entry itself stays at column 12 where drawScreen put
  // it.
  printAt(run, 9 + i, 11, " " + choices[static_cast<size_t>(i)] + " ");
}

void setLineType(Run& run, int lineType) {
  run.state.printer.lineType = lineType;
  run.state.printer.lineCharacters = lineCharactersOf(lineType);
}

// The active profile stays; the user may choose again.
void reportUnreadableProfile(Run& run, const std::string& fileName) {
  beep(run);
  setColor(run, 14, 4);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 25, "Druckerdatei  " + fileName + "  fehlerhaft");
}

}  // namespace

std::vector<std::string> printerChoices(Run& run) {
  std::vector<std::string> choices{std::string(" ") + kMainPrinterProfile};
  std::vector<std::string> names;
  try {
    names = run.platform.files->findFiles("*.PRT");
  } catch (const RunError&) {
    // An unreadable main directory offers just the main profile.
  }
  for (const std::string& name : names) {
    // The list already holds the main profile, so the test lets 15 files in: with 14 files its
    // size is 15 and one more is still added.
    if (choices.size() > kMaxPrinterProfiles) break;
    // Longer host names are no DOS file names and would not fit the column.
    if (name.size() > kChoiceWidth) continue;
    choices.push_back(std::string(kChoiceWidth - name.size(), ' ') + name);
  }
  return choices;
}

void runPrinterSelection(Run& run) {
  const std::vector<std::string> choices = printerChoices(run);
  const int last = static_cast<int>(choices.size()) - 1;
  drawScreen(run, choices);
  int i = 0;
  for (;;) {
    drawChoice(run, choices, i, true);
    const Key k = waitKey(run);
    drawChoice(run, choices, i, false);
    if (k == key::up()) {
      i = i == 0 ? last : i - 1;
    } else if (k == key::down()) {
      i = i == last ? 0 : i + 1;
    } else if (k == Key('0') || k == Key('1') || k == Key('2')) {
      setLineType(run, k.character() - '0');
      return;
    } else if (k == key::enter()) {
      // The blanks that right-align an entry are not part of the file name.
      const std::string fileName(withoutLeadingBlanks(choices[static_cast<size_t>(i)]));
      if (loadPrinterProfile(run, fileName).loaded) return;
      reportUnreadableProfile(run, fileName);
    } else if (k == key::esc()) {
      return;
    }
  }
}

}  // namespace ksd
