#include "print/printer_check.hpp"

#include "print/printer_channel.hpp"
#include "ui/message_box.hpp"

namespace ksd {

int printerCheck(Run& run) {
  run.lastErrorNumber = 0;
  // Sequences can all be empty, so the opening itself has to prove that the
  // printer is there.
  if (openPrinter(run)) {
    for (int n = 1; n <= 8; ++n) printSequence(run, n);
  }
  const int number = run.lastErrorNumber;
  if (number == 0) return 0;
  abandonPrintJob(run);
  showMessageBox(run, Box::PrinterNotReady);
  return number;
}

}  // namespace ksd
