#include "print/printer_check.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Sequence n is "<n>", so the printer output names every sequence it holds.
void useNumberedSequences(RunState& state) {
  for (int n = 1; n <= 20; ++n)
    state.printer.controlSequences[static_cast<size_t>(n - 1)] = "<" + std::to_string(n) + ">";
}

int failureTones(const HeadlessRun& h) {
  int n = 0;
  for (const Tone& t : const_cast<HeadlessRun&>(h).sound().tones) n += t.hertz == 200;
  return n;
}

TEST(PrinterCheck, ReadyPrinterGetsExactlySequencesOneToEight) {
  HeadlessRun h;
  useNumberedSequences(h.state());
  EXPECT_EQ(printerCheck(h.run()), 0);
  h.platform().printer->close();
  EXPECT_EQ(h.printed(), "<1><2><3><4><5><6><7><8>");
  EXPECT_TRUE(h.display().shots().empty());  // no box, no key wait
}

TEST(PrinterCheck, MissingDevicePrinterShowsTheNotReadyBoxAndReturns57) {
  HeadlessRun h("ENTER");
  h.platform().printer = makePrinter("dev:" + h.dir().file("lp0"));
  // Empty set-up sequences send nothing, yet the missing device is noticed.
  EXPECT_EQ(printerCheck(h.run()), err::kDeviceIo);
  EXPECT_NE(h.shotRow(9).find("D R U C K E R   nicht bereit !!"), std::string::npos);
  EXPECT_EQ(h.fg(9, 30), 10);
  EXPECT_EQ(h.bg(9, 30), 4);
  EXPECT_EQ(failureTones(h), 1);
}

TEST(PrinterCheck, FullPrinterToneForEveryFailedSequence) {
  HeadlessRun h("ENTER");
  useNumberedSequences(h.state());
  h.state().printer.controlSequences[3].clear();  // nothing to send, nothing fails
  h.platform().printer = makePrinter("dev:/dev/full");
  EXPECT_EQ(printerCheck(h.run()), err::kOutOfPaper);
  EXPECT_EQ(failureTones(h), 7);
}

TEST(PrinterCheck, AnyOtherFailureOfThePrinterCountsAsNotReady) {
  // A printer part that fails in a way no error number describes.
  struct BrokenPrinter : Printer {
    void open() override {}
    void write(std::string_view) override { throw std::runtime_error("cable pulled"); }
    void close() override {}
  };
  HeadlessRun h("ENTER");
  useNumberedSequences(h.state());
  h.platform().printer = std::make_unique<BrokenPrinter>();
  EXPECT_EQ(printerCheck(h.run()), err::kDeviceIo);
  EXPECT_NE(h.shotRow(9).find("nicht bereit"), std::string::npos);
}

}  // namespace
}  // namespace ksd
