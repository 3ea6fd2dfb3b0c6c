/*
 * Reads a booking text in the line editor, cleans it with finishBookingText and echoes the cleaned
 * form, so the screen shows what the caller receives.
 */
#include "ledger/booking_text.hpp"

#include "ledger/ledger_rows.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {

std::string finishBookingText(std::string_view typed) {
  std::string text = sanitizeText(typed);
  // "Miete #" becomes "# Miete": the closing mark moves to the front and the blanks before it are
  // dropped.
  if (text.empty() || text.back() != '#') return text;
  text.pop_back();
  return "# " + std::string(withoutTrailingBlanks(text));
}

std::string enterBookingText(Run& run, bool showLinkHint, std::string_view preset,
                             const BookingTextIndex* history) {
  setColor(run, 11, 0);
  blankRow(run, 24);
  printAt(run, 24, 5, cp("Buchungstext        : "));
  if (showLinkHint) {
    setForeground(run, 10);
    printAt(run, 25, 12, cp("Für Verknüpfung mit anderem Konto   Text mit  #  abschließen"));
  }
  TextCompletion complete;
  // The lambda holds the bare pointer, so the index must live until the editor returns; without a
  // history, `complete` stays empty.
  if (history) complete = [history](std::string_view typed) { return history->complete(typed); };
  const std::string text =
      finishBookingText(textLineEditor(run, 24, 27, std::string(preset), complete));
  setColor(run, 0, 7);
  printAt(run, 23, 15, text);
  return text;
}

}  // namespace ksd
