/*
 * Tests the delivery of finished documents to a file or to a command, chosen by a setting string.
 * A sink is opened, then given the whole document or cancelled, and can be opened again for the
 * next one. Failures arrive as RunError numbers, which errorOf turns into plain values to compare.
 * The later tests put FaultyDosFiles between the sink and the real files to fill the disk, fail
 * single operations or cut the power, then look at what is left in a temporary directory.
 */
#include "platform/document_sink.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/run_error.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::TempDir;

// Gives 0 when the call succeeds. Only RunError is caught, so any other exception fails the test.
int errorOf(const std::function<void()>& call) {
  try {
    call();
    return 0;
  } catch (const RunError& e) {
    return e.number();
  }
}

// Counts every entry, so a leftover temporary file shows up as one too many.
size_t filesIn(const TempDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

void deliverOne(DocumentSink& sink, const std::string& document) {
  sink.open();
  sink.deliver(document);
}

TEST(DocumentSink, AFileIsReplacedWholeAndKeepsItsPermissions) {
  TempDir dir;
  dir.write("out.pdf", "old document");
  ::chmod(dir.file("out.pdf").c_str(), 0600);
  std::string before = "old document";
  // A bare path means the same as one with "file:". The second round must replace the document of
  // the first, hence the running `before`.
  for (auto setting : {"file:" + dir.file("out.pdf"), dir.file("out.pdf")}) {
    auto sink = makeDocumentSink(setting);
    sink->open();
    // Until the document is complete the one before stands.
    EXPECT_EQ(dir.read("out.pdf"), before);
    sink->deliver("new " + setting);
    EXPECT_EQ(dir.read("out.pdf"), "new " + setting);
    before = "new " + setting;
  }
  struct stat st {};
  ::stat(dir.file("out.pdf").c_str(), &st);
  // The mask drops the file type bits and leaves the permissions set by chmod above.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(filesIn(dir), 1u);  // no temporary file left
}

TEST(DocumentSink, NumberedFilesNeverReplaceAnEarlierDocument) {
  TempDir dir;
  dir.write("ausdruck-2.pdf", "from an earlier run");
  auto sink = makeDocumentSink("file:" + dir.file("ausdruck-%n.pdf"));
  // Number 1 is free and 2 is taken, so the second document moves on to 3 and the third to 4.
  for (auto document : {"first", "second", "third"}) deliverOne(*sink, document);
  EXPECT_EQ(dir.read("ausdruck-1.pdf"), "first");
  EXPECT_EQ(dir.read("ausdruck-2.pdf"), "from an earlier run");
  EXPECT_EQ(dir.read("ausdruck-3.pdf"), "second");
  EXPECT_EQ(dir.read("ausdruck-4.pdf"), "third");
  EXPECT_EQ(filesIn(dir), 4u);
  EXPECT_EQ(numberedPath("a%n-%n", 12), "a12-12");
}

TEST(DocumentSink, ACancelledDocumentLeavesNothingBehind) {
  TempDir dir;
  dir.write("out.pdf", "old");
  auto sink = makeDocumentSink("file:" + dir.file("out.pdf"));
  sink->open();
  sink->cancel();
  EXPECT_EQ(dir.read("out.pdf"), "old");
  EXPECT_EQ(filesIn(dir), 1u);
}

TEST(DocumentSink, UnreachableDestinationsAreNotReady) {
  TempDir dir;
  struct Case {
    std::string setting;
    // The expected error numbers; 0 means that the call must succeed.
    int onOpen, onDeliver;
  } cases[] = {
      {"file:" + dir.file("NO/SUCH/out.pdf"), err::kDeviceIo, err::kDeviceIo},
      {"cmd:" + dir.file("no-such-spooler"), err::kDeviceIo, err::kDeviceIo},
      {"cmd:false", 0, err::kDeviceIo},  // exits at once: the job fails
  };
  for (const Case& c : cases) {
    auto sink = makeDocumentSink(c.setting);
    EXPECT_EQ(errorOf([&] { sink->open(); }), c.onOpen) << c.setting;
    // Deliver is called even after a failed open and must report the failure again, so that the
    // document is not lost silently.
    EXPECT_EQ(errorOf([&] { sink->deliver("%PDF-1.5"); }), c.onDeliver) << c.setting;
  }
}

TEST(DocumentSink, ACommandGetsTheDocumentOnItsStandardInput) {
  TempDir dir;
  auto sink = makeDocumentSink("cmd:cp /dev/stdin " + dir.file("got.pdf"));
  deliverOne(*sink, "%PDF-1.5 whole");
  // The copy is read straight after deliver, so deliver may return only once the command has
  // finished.
  EXPECT_EQ(dir.read("got.pdf"), "%PDF-1.5 whole");
}

// A printer file is written like any other: a full disk is out of paper
// (27), every other failure a device error (57).
TEST(DocumentSink, AFileThatCannotBeWrittenIsOutOfPaperOrNotReady) {
  for (const char* name : {"out.pdf", "ausdruck-%n.pdf"}) {
    // A disk with no room at all, and one that runs full inside the 14-byte document.
    for (int room : {0, 5}) {
      TempDir dir;
      FaultyDosFiles faulty(hostPathFiles());
      faulty.diskFullAfter(static_cast<size_t>(room));
      auto sink = makeDocumentSink("file:" + dir.file(name), kDefaultSpoolerLimit, faulty);
      EXPECT_EQ(errorOf([&] { deliverOne(*sink, "%PDF-1.5 whole"); }), err::kOutOfPaper)
          << name << ", room " << room;
      EXPECT_EQ(filesIn(dir), 0u) << name << ", room " << room;
    }
    for (auto op : {FaultyDosFiles::Op::Sync, FaultyDosFiles::Op::Rename}) {
      TempDir dir;
      FaultyDosFiles faulty(hostPathFiles());
      // The injected number differs from the expected one: the sink has to translate it into a
      // device error.
      faulty.failAt(op, 1, err::kMediaError);
      auto sink = makeDocumentSink("file:" + dir.file(name), kDefaultSpoolerLimit, faulty);
      EXPECT_EQ(errorOf([&] { deliverOne(*sink, "%PDF-1.5 whole"); }), err::kDeviceIo) << name;
      // Neither a temporary file nor a partial target may remain.
      EXPECT_EQ(filesIn(dir), 0u) << name;
    }
  }
}

// A power cut at any step leaves the earlier document or the whole new one,
// and once the printout is done it is on the disk.
TEST(DocumentSink, APowerCutLeavesNoHalfDocument) {
  const std::string document = "%PDF-1.5 " + std::string(5000, 'x');
  for (const char* name : {"out.pdf", "ausdruck-%n.pdf"}) {
    const std::string target = std::string(name) == "out.pdf" ? "out.pdf" : "ausdruck-1.pdf";
    TempDir dryDir;
    FaultyDosFiles dry(hostPathFiles());
    // A dry run without faults, to count the calls that change the disk.
    deliverOne(*makeDocumentSink("file:" + dryDir.file(name), kDefaultSpoolerLimit, dry), document);
    // Each stop gets a fresh directory. The last one lies beyond the final call, so that round
    // completes and reaches the power cut below.
    for (int stop = 1; stop <= dry.changingCalls() + 1; ++stop) {
      TempDir dir;
      dir.write("out.pdf", "old document");
      FaultyDosFiles faulty(hostPathFiles());
      faulty.stopBefore(stop);
      try {
        deliverOne(*makeDocumentSink("file:" + dir.file(name), kDefaultSpoolerLimit, faulty),
                   document);
        // Reached only when delivery has returned, so the document has to survive without any
        // further step.
        faulty.cutPower();
        EXPECT_EQ(dir.read(target), document) << name << ": a done printout is on the disk";
      } catch (const FaultyDosFiles::Stopped&) {
      }
      // Judged for interrupted and completed rounds alike. A missing file reads as empty, which is
      // allowed for the numbered name only: for out.pdf the old document must still be there.
      const std::string now = dir.exists(target) ? dir.read(target) : "";
      const std::string before = target == "out.pdf" ? "old document" : "";
      EXPECT_TRUE(now == before || now == document) << name << ", stop " << stop << ": " << now;
    }
  }
}

// Refused when the sink is made, before anything is opened, and with std::invalid_argument instead
// of a RunError.
TEST(DocumentSink, ADeviceAndEmptySettingsAreRefused) {
  for (auto setting : {"dev:/dev/lp0", "", "file:", "cmd:"})
    EXPECT_THROW(makeDocumentSink(setting), std::invalid_argument) << setting;
}

}  // namespace
}  // namespace ksd
