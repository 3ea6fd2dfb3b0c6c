/*
 * Checks what guarded does with a call that throws, depending on the channel and the error. Each
 * test passes a lambda to it on a headless run, whose key script supplies the answers at key
 * waits, and then looks at the result, the number of calls, the tones and row 25. The printer
 * failures return without a key wait, disk errors repeat the call on a key until ESC, and the
 * fatal ones leave through FatalEnd. A script must hold a key for each expected wait.
 */
#include "ui/error_handler.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

const Tone kErrorTone{200, 2};

TEST(ErrorHandler, PrinterErrorsAreSkippedAndRecorded) {
  for (int number : {err::kOutOfPaper, err::kDeviceIo, err::kAccessDenied, err::kFileNotFound}) {
    HeadlessRun h;  // no keys: a key wait would end the script
    int calls = 0;
    const Guarded done = guarded(h.run(), IoChannel::Printer, [&] {
      ++calls;
      throw RunError(number, "LPT1:");
    });
    EXPECT_FALSE(done) << number;
    EXPECT_EQ(calls, 1) << number;
    EXPECT_EQ(done.errorNumber, number);
    EXPECT_EQ(h.sound().tones, std::vector<Tone>{kErrorTone});
    // The disk message of the later tests covers these columns of row 25; blanks show that nothing
    // was written there.
    EXPECT_EQ(h.text(25, 25, 6), "      ") << number;
  }
}

// An exception other than RunError carries no error number, so the result must get a fixed one.
TEST(ErrorHandler, AnyOtherFailureOfThePrinterCountsAsNotReady) {
  HeadlessRun h;
  const Guarded done = guarded(h.run(), IoChannel::Printer,
                               [] { throw std::invalid_argument("empty printer setting"); });
  EXPECT_FALSE(done);
  EXPECT_EQ(done.errorNumber, err::kDeviceIo);
}

// Call 1 fails and x repeats it, call 2 fails and ENTER repeats it, call 3 fails and ESC ends it.
// Each failure sounds one tone, hence three of both.
TEST(ErrorHandler, DiskErrorRetriesAfterAKeyUntilEscGivesUp) {
  HeadlessRun h("x ENTER ESC");
  int calls = 0;
  const Guarded done = guarded(h.run(), IoChannel::Disk, [&] {
    ++calls;
    throw RunError(err::kAccessDenied, "C:\\DATEN\\HAUS.KTO");
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(calls, 3);  // first try, two retries, then ESC
  EXPECT_EQ(done.errorNumber, err::kAccessDenied);
  EXPECT_EQ(h.sound().tones.size(), 3u);
  EXPECT_EQ(h.row(25),
            "  Disketten- oder Laufwerk-Fehler  Nr.  70     Taste = nochmal   ESC = "
            "Abbruch  ");
  EXPECT_EQ(h.fg(25, 3), 14);
  EXPECT_EQ(h.bg(25, 1), 4);
  // One recorded screen per key wait: the handler never loops without one.
  EXPECT_EQ(h.display().shots().size(), 3u);
}

TEST(ErrorHandler, DiskErrorThatHealsLetsTheCallSucceed) {
  HeadlessRun h("x");
  int calls = 0;
  const Guarded done = guarded(h.run(), IoChannel::Disk, [&] {
    // Only the first call throws; the single key starts the second, which returns normally.
    if (++calls == 1) throw RunError(err::kDriveNotReady, "drive A");
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(done.errorNumber, err::kDriveNotReady) << "the healed error is still told";
  EXPECT_EQ(calls, 2);
}

TEST(ErrorHandler, DeviceErrorsOnFilesAreDiskErrorsNotSkipped) {
  // kDeviceIo and kOutOfPaper are skipped without a key on the printer channel, so these cases
  // show that the channel decides, not the number alone.
  for (int number : {err::kDeviceIo, err::kOutOfPaper, err::kDiskFull, err::kMediaError}) {
    HeadlessRun h("ESC");
    EXPECT_FALSE(guarded(h.run(), IoChannel::Disk, [&] { throw RunError(number, "X.DAT"); }))
        << number;
    EXPECT_EQ(h.display().shots().size(), 1u) << number;  // the message waited for a key
    EXPECT_NE(h.row(25).find("Disketten- oder Laufwerk-Fehler  Nr. " + numberText(number)),
              std::string::npos)
        << number;
  }
}

TEST(ErrorHandler, OutOfMemoryEndsTheRunAfterAKey) {
  HeadlessRun h("x");
  try {
    guarded(h.run(), IoChannel::Disk, [] { throw RunError(err::kOutOfMemory, "load"); });
    // Reached only if guarded returns. Without this line the test would pass in that case, because
    // the check in the catch block would never run.
    FAIL() << "no FatalEnd";
  } catch (const FatalEnd& e) {
    EXPECT_EQ(e.number, err::kOutOfMemory);
  }
  // The text fills 40 cells, columns 25 to 64, with ß counted as one.
  EXPECT_EQ(h.text(25, 25, 40), "Speichermangel !!  Die Datei ist zu groß");
  EXPECT_EQ(h.display().shots().size(), 1u);
}

TEST(ErrorHandler, OtherErrorsShowNumberAndPositionThenEnd) {
  HeadlessRun h("x");
  try {
    guarded(h.run(), IoChannel::Disk, [] { throw RunError(err::kInputPastEnd, "KSD.TMP"); });
    FAIL() << "no FatalEnd";
  } catch (const FatalEnd& e) {
    EXPECT_EQ(e.number, err::kInputPastEnd);
  }
  // The 35 cells end right after "KSD"; what follows on the row is not checked.
  EXPECT_EQ(h.text(25, 25, 35), "FEHLER  Nr.  62       Position  KSD");
  EXPECT_EQ(h.display().shots().size(), 1u);
}

TEST(ErrorHandler, SucceedingCallIsSilent) {
  HeadlessRun h;
  const Guarded done = guarded(h.run(), IoChannel::Disk, [] {});
  EXPECT_TRUE(done);
  // 0 means that no error occurred at all. A healed call also tests true but keeps the number of
  // its failure.
  EXPECT_EQ(done.errorNumber, 0);
  EXPECT_TRUE(h.sound().tones.empty());
}

}  // namespace
}  // namespace ksd
