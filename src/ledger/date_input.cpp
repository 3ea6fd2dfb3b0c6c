/*
 * Prompts for a date until completeDate accepts it under the given rule, then echoes and returns
 * the completed form rather than the raw input.
 */
#include "ledger/date_input.hpp"

#include "platform/cp437.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {}  // namespace

std::string enterDate(Run& run, DateRule rule, int row, std::string_view defaultDate) {
  RunState& s = run.state;
  bool refused = false;
  for (;;) {
    // The help box stays on screen while the next attempt is typed.
    if (refused)
      showMessageBox(run,
                     rule == DateRule::NotAfterWorkingDate ? Box::DateHelp : Box::DateAfterToday);
    setColor(run, 11, 0);
    printAt(run, row, 1, std::string(80, ' '));
    std::string input = lineInput(run, cp("Datum   ( tt.mm.jj )  "), row, 6);
    // The check depends on run state as well as the input: the working date, preview mode and the
    // table of month lengths all go in.
    DateCheck check =
        completeDate(input, defaultDate, rule, s.workingDateNumber, s.previewMode, s.monthLengths);
    if (check.accepted) {
      setColor(run, 5, 7);
      printAt(run, 23, 6, check.date);
      return check.date;
    }
    // Stays set from here on, so the help box is drawn again before each further attempt.
    refused = true;
  }
}

}  // namespace ksd
