// The commands write through the platform's files and take the date from
// its clock, so a full disk and a power cut reach them as they reach a
// session.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_table.hpp"
#include "platform/run_error.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/platform/test_data.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::TempDir;

const std::string kStatements = std::string(KSD_TEST_DATA) + "/../import/data/";

struct Imported {
  int status = -1;
  std::string out, err;
};

// `kassando import GIRO26.KTO` in a folder of its own, through `files`.
Imported importInto(DosFiles& files, Clock& clock, const std::string& mainDirectory,
                    const std::vector<std::string>& more = {"--yes"}) {
  CommandSetting setting;
  setting.codingText = "TESTCODINGTXT";
  setting.mainDirectory = mainDirectory;
  setting.files = &files;
  setting.clock = &clock;
  std::vector<std::string> words = {"import", "GIRO26.KTO", "--account", "1",
                                    kStatements + "camt053_v04.xml"};
  words.insert(words.end(), more.begin(), more.end());
  std::ostringstream out, err;
  Imported done;
  done.status = runCommand(words, setting, out, err);
  done.out = out.str();
  done.err = err.str();
  return done;
}

struct ImportFolder {
  TempDir dir;
  HostDosFiles host{dir.path()};
  FaultyDosFiles faulty{host};
  FixedClock clock{{2026, 3, 20}};
  ImportFolder() { dir.write("GIRO26.KTO", test::fixture("../import/data/GIRO26.KTO")); }
  Imported run() { return importInto(faulty, clock, dir.path()); }
};

TEST(CommandFaults, TheWorkingDateComesFromThePlatformsClock) {
  for (const CalendarDay& today : {CalendarDay{2026, 3, 1}, CalendarDay{2026, 3, 20}}) {
    ImportFolder f;
    f.clock = FixedClock(today);
    const Imported r = importInto(f.faulty, f.clock, f.dir.path(), {"--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    const bool early = today.month == 3 && today.day == 1;
    EXPECT_EQ(r.out.find("02.03.26       -42.30    Bäckerei Müller     übersprungen") !=
                  std::string::npos,
              early)
        << r.out;
  }
}

TEST(CommandFaults, AnImportOnAFullDiskChangesNothing) {
  const std::string before = test::fixture("../import/data/GIRO26.KTO");
  for (size_t room : {size_t{0}, size_t{100}, before.size() / 2, before.size() + 200}) {
    ImportFolder f;
    f.faulty.diskFullAfter(room);
    const Imported r = f.run();
    EXPECT_EQ(r.status, 1) << "room " << room << ": " << r.out << r.err;
    EXPECT_NE(r.err.find("kassando import: "), std::string::npos) << r.err;
    EXPECT_EQ(f.dir.read("GIRO26.KTO"), before) << "room " << room;
    EXPECT_FALSE(f.dir.exists("GIRO26.OLD")) << "room " << room;
  }
}

// A power cut at any step of an import leaves the file as it was or as
// imported, and once the import said so, as imported.
TEST(CommandFaults, APowerCutAtAnyStepOfAnImportLosesNoVersion) {
  const std::string before = test::fixture("../import/data/GIRO26.KTO");
  ImportFolder dry;
  ASSERT_EQ(dry.run().status, 0);
  const std::string after = dry.dir.read("GIRO26.KTO");
  ASSERT_NE(after, before);
  const int steps = dry.faulty.changingCalls();
  for (int stop = 1; stop <= steps + 1; ++stop) {
    ImportFolder f;
    f.faulty.stopBefore(stop);
    try {
      EXPECT_EQ(f.run().status, 0);
      f.faulty.cutPower();
      EXPECT_EQ(f.dir.read("GIRO26.KTO"), after) << "an import that is done stays";
    } catch (const FaultyDosFiles::Stopped&) {
    }
    EXPECT_EQ(test::versionDifference(f.dir.read("GIRO26.KTO"), {before, after}), "")
        << "stop " << stop;
    if (f.dir.exists("GIRO26.OLD")) {
      EXPECT_EQ(f.dir.read("GIRO26.OLD"), before) << "stop " << stop;
    }
  }
}

// The report reads the account file and its budgets through the platform's
// files: a read that fails is said, as a damaged file is.
TEST(CommandFaults, AReportReadsTheFileAndItsBudgetsThroughThePlatform) {
  const struct {
    int failingRead;
    int status;
    std::string err;
  } cases[] = {
      {0, 0, ""},
      {1, 1, "kassando report: GIRO26.KTO: "},
      {2, 0, "kassando report: GIRO26.BUD ist nicht lesbar; die Auswertung zeigt keine Budgets\n"},
  };
  for (const auto& c : cases) {
    ImportFolder f;
    f.dir.write("GIRO26.BUD", "L 80.00\r\n");
    if (c.failingRead > 0) f.faulty.failAt(FaultyDosFiles::Op::Read, c.failingRead, err::kDeviceIo);
    CommandSetting setting;
    setting.codingText = "TESTCODINGTXT";
    setting.files = &f.faulty;
    setting.clock = &f.clock;
    std::ostringstream out, err;
    const int status = runCommand({"report", "GIRO26.KTO"}, setting, out, err);
    EXPECT_EQ(status, c.status) << "read " << c.failingRead << ": " << err.str();
    EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << "read " << c.failingRead;
    EXPECT_EQ(f.faulty.calls(FaultyDosFiles::Op::Read), c.failingRead == 1 ? 1 : 2);
    EXPECT_EQ(out.str().find("80.00") != std::string::npos, c.status == 0 && c.failingRead == 0)
        << "read " << c.failingRead;
  }
}

}  // namespace
}  // namespace ksd
