#include "print/printer_channel.hpp"

#include <string>

#include "ui/error_handler.hpp"

namespace ksd {

bool openPrinter(Run& run) {
  return guarded(run, IoChannel::Printer, [&] { run.platform.printer->open(); });
}

void printBytes(Run& run, std::string_view bytes) {
  if (bytes.empty()) return;
  guarded(run, IoChannel::Printer, [&] { run.platform.printer->write(bytes); });
}

void printSequence(Run& run, int number) {
  if (number < 1 || number > 20) return;
  printBytes(run, run.state.printer.controlSequences[static_cast<size_t>(number - 1)]);
}

void printLineEnd(Run& run) {
  printBytes(run, "\r\n");
}

void closePrinter(Run& run) {
  guarded(run, IoChannel::Printer, [&] { run.platform.printer->close(); });
}

void abandonPrintJob(Run& run) {
  try {
    run.platform.printer->close();
  } catch (const std::exception&) {
    // The job has been reported already; its end adds nothing.
  }
}

}  // namespace ksd
