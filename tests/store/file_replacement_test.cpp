/*
 * Checks that saving a file never costs the user the previous version, whatever goes wrong on the
 * way. Each test saves over a known HAUS.KTO and HAUS.OLD in a temporary folder, with
 * FaultyDosFiles between the code and the real files to make a chosen call fail or stop.
 * Afterwards the contents are compared with the three version texts.
 */
#include "store/file_replacement.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::TempDir;

// The three texts must differ, as the tests tell by content which version a file holds.
const std::string kOld = "old version\r\n";
const std::string kOlder = "older version\r\n";
const std::string kNew = "the new version, longer than the old one\r\n";

// The order of the members matters: host needs the path of dir, and faulty passes its calls on to
// host.
struct SaveFolder {
  TempDir dir;
  HostDosFiles host{dir.path()};
  FaultyDosFiles faulty{host};
  SaveNames names = saveNames("C:\\", "HAUS");

  SaveFolder() {
    dir.write("HAUS.KTO", kOld);
    dir.write("HAUS.OLD", kOlder);
  }
  bool save() { return replaceKeepingBackup(faulty, names, kNew, runPlainStep); }
  bool leftovers() const { return !dir.namesEndingIn(".$$$").empty() || dir.exists("HAUS.$OL"); }
};

TEST(ReplaceKeepingBackup, NewFileInPlaceAndPreviousOneAsBackup) {
  SaveFolder f;
  EXPECT_TRUE(f.save());
  EXPECT_EQ(f.dir.read("HAUS.KTO"), kNew);
  EXPECT_EQ(f.dir.read("HAUS.OLD"), kOld);
  EXPECT_FALSE(f.leftovers());
}

TEST(ReplaceKeepingBackup, NoPreviousFileMeansNoBackup) {
  TempDir dir;
  dir.write("NEU.OLD", kOlder);  // a backup of a file that is gone
  HostDosFiles host(dir.path());
  EXPECT_TRUE(replaceKeepingBackup(host, saveNames("C:\\", "NEU"), kNew, runPlainStep));
  EXPECT_EQ(dir.read("NEU.KTO"), kNew);
  // The stale backup must go, or it would look like the previous version of the new file.
  EXPECT_FALSE(dir.exists("NEU.OLD"));
}

TEST(ReplaceKeepingBackup, AFullDiskLeavesBothFilesAsTheyWere) {
  // Room for 0 or 5 bytes fails while the new text is written. With exactly its size, or 3 more,
  // the new text fits and the disk fills up later, during the second file written before the swap.
  for (size_t room : {size_t{0}, size_t{5}, kNew.size(), kNew.size() + 3}) {
    SaveFolder f;
    f.faulty.diskFullAfter(room);
    try {
      f.save();
      ADD_FAILURE() << "no error with room for " << room;
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), err::kDiskFull);
    }
    EXPECT_EQ(f.dir.read("HAUS.KTO"), kOld) << room;
    EXPECT_EQ(f.dir.read("HAUS.OLD"), kOlder) << room;
    EXPECT_FALSE(f.leftovers()) << room;
  }
}

TEST(ReplaceKeepingBackup, AFailingStepBeforeTheSwapChangesNothing) {
  using Op = FaultyDosFiles::Op;
  struct Case {
    Op op;
    // Which call of that kind fails, counted from 1: {Create, 2} lets the first file be created
    // and fails on the second.
    int n;
  } cases[] = {{Op::Create, 1}, {Op::Write, 1},  {Op::Sync, 1}, {Op::Close, 1},
               {Op::Read, 1},   {Op::Create, 2}, {Op::Sync, 2}, {Op::Rename, 1}};
  for (auto c : cases) {
    SaveFolder f;
    f.faulty.failAt(c.op, c.n, err::kMediaError);
    EXPECT_THROW(f.save(), RunError);
    EXPECT_EQ(f.dir.read("HAUS.KTO"), kOld) << int(c.op) << "/" << c.n;
    EXPECT_EQ(f.dir.read("HAUS.OLD"), kOlder) << int(c.op) << "/" << c.n;
    EXPECT_FALSE(f.leftovers()) << int(c.op) << "/" << c.n;
  }
}

TEST(ReplaceKeepingBackup, StoppingAtAnyMomentLeavesACompleteFile) {
  SaveFolder dry;
  ASSERT_TRUE(dry.save());
  // An undisturbed save counts the calls that change the disk, so the loop covers new steps
  // without being adjusted. Leftover files are not checked here.
  const int steps = dry.faulty.changingCalls();
  for (int stop = 1; stop <= steps; ++stop) {
    SaveFolder f;
    f.faulty.stopBefore(stop);
    EXPECT_THROW(f.save(), FaultyDosFiles::Stopped);
    std::string kto = f.dir.read("HAUS.KTO");
    EXPECT_EQ(test::versionDifference(kto, {kOld, kNew}), "") << "stopped before call " << stop;
    std::string old = f.dir.read("HAUS.OLD");
    EXPECT_EQ(test::versionDifference(old, {kOlder, kOld}), "") << "stopped before call " << stop;
  }
}

}  // namespace
}  // namespace ksd
