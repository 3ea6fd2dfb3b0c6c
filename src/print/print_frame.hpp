#pragma once
#include <functional>
#include <string>

#include "ui/run.hpp"

namespace ksd {

// What a list printout adds to the common frame. Each part prints its lines
// through the printer channel, line ends included.
struct PrintLayout {
  int linesPerEntry = 2;  // 3 in the overview of all accounts
  std::function<void(int page)> printPageHeader;
  std::function<void(int entry)> printEntry;
  // Everything after the last entry up to the final sequences 9 and 10.
  std::function<void()> printClosingLines;
};

// "Blatt " and the page number with a blank before and after it.
std::string pageLabel(int page);

// Prints entries first..last in one print job: the printing box stays on screen, a page
// header starts every page, a page ends when more than 88 lines are used and
// another entry follows (sequence 9 and a line end), and the printout ends
// with the closing lines, sequences 9 and 10 and a line end. Printer errors
// are recorded by the error handler and the printout runs on.
void runPrintFrame(Run& run, int first, int last, const PrintLayout& layout);

}  // namespace ksd
