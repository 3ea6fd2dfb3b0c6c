/*
 * Prints a list page by page: a line counter at zero asks for a page header, and the layout's
 * callbacks supply headers, entries and closing lines.
 */
#include "print/print_frame.hpp"

#include "print/printer_channel.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

// A page header counts as ten lines, whatever it prints.
constexpr int kHeaderLines = 10;
constexpr int kLastLineOfPage = 88;

}  // namespace

std::string pageLabel(int page) {
  return "Blatt " + numberText(page);
}

void runPrintFrame(Run& run, int first, int last, const PrintLayout& layout) {
  showMessageBox(run, Box::Printing);
  int pageLine = 0;
  int page = 1;
  for (int entry = first; entry <= last; ++entry) {
    if (pageLine == 0) {
      layout.printPageHeader(page);
      pageLine = kHeaderLines;
    }
    layout.printEntry(entry);
    pageLine += layout.linesPerEntry;
    // From 10, entries of two lines reach 90 after 40 entries, entries of three reach 91 after 27.
    if (pageLine > kLastLineOfPage && entry < last) {
      pageLine = 0;
      ++page;
      printPageEnd(run);
    }
  }
  layout.printClosingLines();
  printSequence(run, 9);
  printSequence(run, 10);
  printLineEnd(run);
  closePrinter(run);
}

}  // namespace ksd
