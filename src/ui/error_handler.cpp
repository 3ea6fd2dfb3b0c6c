/*
 * Shows a run-time error on the bottom row and turns it into one of three results: true to repeat
 * the call, false to give it up, or a FatalEnd exception. The guarded() loop acts on that result.
 */
#include "ui/error_handler.hpp"

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

// Errors of the file system that a user can cure (insert or free the disk,
// make room) and that must not end a session with unsaved bookings.
bool isDiskError(int number) {
  switch (number) {
    case err::kOutOfPaper:
    case err::kDeviceIo:
    case err::kDiskFull:
    case err::kAccessDenied:
    case err::kDriveNotReady:
    case err::kMediaError:
      return true;
    default:
      return false;
  }
}

void showOnRow25(Run& run, const std::string& text, int column = 25) {
  setColor(run, 14, 4);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, column, text);
}

}  // namespace

bool handleRunError(Run& run, IoChannel channel, const RunError& error) {
  const int number = error.number();
  tone(run, 200, 2);
  // Lack of memory goes on to the fatal path even for the printer. guarded() ignores the result
  // after a bad_alloc and would otherwise loop again.
  if (channel == IoChannel::Printer && number != err::kOutOfMemory) return false;
  if (isDiskError(number)) {
    showOnRow25(run,
                cp("Disketten- oder Laufwerk-Fehler  Nr. ") + numberText(number) +
                    cp("    Taste = nochmal   ESC = Abbruch"),
                3);
    return waitKey(run) != key::esc();
  }
  if (const auto* tooLarge = dynamic_cast<const FileTooLarge*>(&error)) {
    // The text takes 43 characters and the name at most 34, so from column 3 the message ends at
    // column 79.
    showOnRow25(
        run, cp("Speichermangel !!  Die Datei ist zu groß:  ") + tooLarge->fileName().substr(0, 34),
        3);
  } else if (number == err::kOutOfMemory) {
    showOnRow25(run, cp("Speichermangel !!  Die Datei ist zu groß"));
  } else {
    showOnRow25(run, cp("FEHLER  Nr. ") + numberText(number) + cp("      Position  ") +
                         cp(error.position()));
  }
  waitKey(run);
  throw FatalEnd{number};
}

}  // namespace ksd
