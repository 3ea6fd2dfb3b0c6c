/*
 * Shows refusal notices on row 25 and supplies their texts.
 */
#include "ledger/ledger_notice.hpp"

#include <string>

#include "ledger/ledger_rows.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

void showLedgerNotice(Run& run, std::string_view text) {
  setColor(run, 14, 4);
  blankRow(run, 25);
  printAt(run, 25, 2, text);
  beep(run);
  waitKey(run);
}

// The text is converted once, on the first call. It must be static because the returned view
// points into it after the function has ended.
std::string_view accountFullNotice() {
  static const std::string text =
      cp("KONTO VOLL  -  Übertrag zu groß für die Datei  -  NICHT gebucht    > Taste <");
  return text;
}

std::string_view foldTooLargeNotice() {
  static const std::string text =
      cp("Übertrag zu groß für die Datei  -  NICHTS gelöscht             > Taste <");
  return text;
}

}  // namespace ksd
