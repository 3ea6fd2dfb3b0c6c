/*
 * Opens, writes to and closes the print job through guarded, which hands a failure back as a
 * number so that the printout can go on; abandonPrintJob catches exceptions for itself.
 */
#include "print/printer_channel.hpp"

#include <string>

#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"

namespace ksd {

int openPrinter(Run& run) {
  return guarded(run, IoChannel::Printer, [&] { run.platform.printer->open(); }).errorNumber;
}

int printBytes(Run& run, std::string_view bytes) {
  if (bytes.empty()) return 0;
  return guarded(run, IoChannel::Printer, [&] { run.platform.printer->write(bytes); }).errorNumber;
}

int printSequence(Run& run, int number) {
  // Sequences count from 1 and the array from 0, so 20 reads element 19. A number outside the
  // range sends nothing and returns 0, like a success.
  if (number < 1 || number > 20) return 0;
  return printBytes(run, run.state.printer.controlSequences[static_cast<size_t>(number - 1)]);
}

void printLineEnd(Run& run) {
  printBytes(run, "\r\n");
}

void printPageEnd(Run& run) {
  printSequence(run, 9);
  printLineEnd(run);
  run.platform.printer->endPage();
}

void closePrinter(Run& run) {
  Printer& printer = *run.platform.printer;
  const bool sent = guarded(run, IoChannel::Printer, [&] { printer.close(); }).done;
  if (!sent && printer.sendsAtClose()) showMessageBox(run, Box::PrinterNotReady);
}

void abandonPrintJob(Run& run) {
  try {
    run.platform.printer->close();
  } catch (const std::exception&) {
    // The job has been reported already; its end adds nothing.
  }
}

}  // namespace ksd
