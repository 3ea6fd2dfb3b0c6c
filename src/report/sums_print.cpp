/*
 * Sends the sums list to the printer in its printer form. The readiness check comes before any
 * output, and the printer is closed after the page end and before row 25 is cleared for a short
 * pause.
 */
#include "report/sums_print.hpp"

#include <string>

#include "print/printer_channel.hpp"
#include "print/printer_check.hpp"
#include "report/sum_list.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kPageEndSequence = 9;

}  // namespace

void printSumList(Run& run, const SumSheet& sheet, const SumSelection& selection) {
  if (printerCheck(run) != 0) return;
  showMessageBox(run, Box::Printing);
  printLineEnd(run);
  printLineEnd(run);
  printBytes(run, sumListText(run.state, sheet, selection, true));
  printSequence(run, kPageEndSequence);
  printLineEnd(run);
  closePrinter(run);
  setColor(run, 10, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  locate(run, 25, 24);
  pauseSeconds(run, 1);
}

}  // namespace ksd
