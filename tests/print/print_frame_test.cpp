#include "print/print_frame.hpp"

#include <gtest/gtest.h>

#include "print/printer_channel.hpp"
#include "print/printer_check.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// A layout whose lines name what they are: "H<page label>", "e<entry>" and
// "END"; sequences 9 and 10 are "<9>" and "<10>".
PrintLayout namingLayout(Run& run, int linesPerEntry) {
  run.state.printer.controlSequences[8] = "<9>";
  run.state.printer.controlSequences[9] = "<10>";
  PrintLayout layout;
  layout.linesPerEntry = linesPerEntry;
  layout.printPageHeader = [&run](int page) {
    printBytes(run, "H" + pageLabel(page));
    printLineEnd(run);
  };
  layout.printEntry = [&run](int entry) {
    printBytes(run, "e" + std::to_string(entry));
    printLineEnd(run);
  };
  layout.printClosingLines = [&run] {
    printBytes(run, "END");
    printLineEnd(run);
  };
  return layout;
}

// The expected output for entries 1..count with page breaks after the given
// entries.
std::string expected(int count, std::initializer_list<int> breaksAfter) {
  std::string out = "HBlatt  1 \r\n";
  int page = 1;
  for (int e = 1; e <= count; ++e) {
    out += "e" + std::to_string(e) + "\r\n";
    for (int b : breaksAfter)
      if (b == e) out += "<9>\r\nHBlatt  " + std::to_string(++page) + " \r\n";
  }
  return out + "END\r\n<9><10>\r\n";
}

TEST(PrintFrame, PagesHoldFortyTwoLineEntriesOrTwentySevenThreeLineEntries) {
  struct Case {
    int count, linesPerEntry;
    std::initializer_list<int> breaksAfter;
  } cases[] = {
      {40, 2, {}},  // exactly full: no page change after the last entry
      {41, 2, {40}}, {81, 2, {40, 80}}, {27, 3, {}}, {28, 3, {27}}, {1, 2, {}},
  };
  for (const auto& c : cases) {
    HeadlessRun h;
    runPrintFrame(h.run(), 1, c.count, namingLayout(h.run(), c.linesPerEntry));
    EXPECT_EQ(h.printed(), expected(c.count, c.breaksAfter))
        << c.count << " entries of " << c.linesPerEntry;
  }
}

TEST(PrintFrame, ShowsThePrintingBoxAndEndsTheJob) {
  HeadlessRun h;
  runPrintFrame(h.run(), 0, 2, namingLayout(h.run(), 3));
  EXPECT_NE(h.row(11).find("A C H T U N G   D R U C K"), std::string::npos);
  EXPECT_EQ(h.bg(11, 30), 1);
  // The job was closed: a second printout appends after the first.
  runPrintFrame(h.run(), 5, 5, namingLayout(h.run(), 2));
  EXPECT_EQ(h.printed(),
            "HBlatt  1 \r\ne0\r\ne1\r\ne2\r\nEND\r\n<9><10>\r\n"
            "HBlatt  1 \r\ne5\r\nEND\r\n<9><10>\r\n");
}

TEST(PrintFrame, PrinterErrorsDuringThePrintoutAreSkippedAndReportedByTheNextCheck) {
  HeadlessRun h("ENTER");
  h.platform().printer = makePrinter("dev:/dev/full");
  h.state().printer.controlSequences[0] = "<1>";
  int closingLines = 0;
  PrintLayout layout = namingLayout(h.run(), 2);
  auto closing = layout.printClosingLines;
  layout.printClosingLines = [&] {
    ++closingLines;
    closing();
  };
  runPrintFrame(h.run(), 1, 3, layout);
  EXPECT_EQ(closingLines, 1);
  EXPECT_TRUE(h.display().shots().empty());  // no message while printing
  EXPECT_EQ(printerCheck(h.run()), err::kOutOfPaper);
}

TEST(PrintFrame, PageLabel) {
  EXPECT_EQ(pageLabel(1), "Blatt  1 ");
  EXPECT_EQ(pageLabel(12), "Blatt  12 ");
}

}  // namespace
}  // namespace ksd
