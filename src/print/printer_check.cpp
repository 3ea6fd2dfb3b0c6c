#include "print/printer_check.hpp"

#include "print/printer_channel.hpp"
#include "ui/message_box.hpp"

namespace ksd {

int printerCheck(Run& run) {
  // Sequences can all be empty, so the opening itself has to prove that the
  // printer is there. The last failure is the one reported.
  int number = openPrinter(run);
  if (number == 0) {
    for (int n = 1; n <= 8; ++n)
      if (const int failed = printSequence(run, n)) number = failed;
  }
  if (number == 0) return 0;
  abandonPrintJob(run);
  showMessageBox(run, Box::PrinterNotReady);
  return number;
}

}  // namespace ksd
