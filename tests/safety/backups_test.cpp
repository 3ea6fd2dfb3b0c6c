// Backups: what a stopped save leaves is tidied at the next opening, and
// every save keeps the replaced version under a dated name.
#include "store/backup_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "platform/run_error.hpp"
#include "store/file_replacement.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::ProgramSession;
using test::TempDir;

// Three different texts, so that a test can tell which version a file holds after a stopped save:
// kOlder is the earlier backup, kOld the file being replaced, kFresh the one being saved.
const std::string kOlder = "older version\r\n", kOld = "old version\r\n",
                  kFresh = "the new version\r\n";

TEST(Backups, AStoppedSaveLosesNoBackupOnceTheLeftoversAreTidied) {
  int steps = 0;
  {
    TempDir d;
    d.write("HAUS.KTO", kOld);
    HostDosFiles host(d.path());
    FaultyDosFiles dry(host);
    replaceKeepingBackup(dry, saveNames("C:\\", "HAUS"), kFresh, runPlainStep);
    steps = dry.changingCalls();
  }
  // A file copied back with its time (cp -p) is older than its NAME.OLD, and
  // so is the copy a save makes of it.
  for (const bool copiedBack : {false, true})
    for (int stop = 1; stop <= steps; ++stop) {
      TempDir d;
      d.write("HAUS.KTO", kOld);
      d.write("HAUS.OLD", kOlder);
      if (copiedBack) {
        const timespec later[2] = {{4'000'000'000, 0}, {4'000'000'000, 0}};
        ::utimensat(AT_FDCWD, d.file("HAUS.OLD").c_str(), later, 0);
      }
      d.write("HAUS.JRN.4711.$$$", "a journal write that was stopped");
      HostDosFiles host(d.path());
      FaultyDosFiles faulty(host);
      faulty.stopBefore(stop);
      EXPECT_THROW(replaceKeepingBackup(faulty, saveNames("C:\\", "HAUS"), kFresh, runPlainStep),
                   FaultyDosFiles::Stopped);
      tidyLeftovers(host, "C:\\", "HAUS");
      const std::string kto = d.read("HAUS.KTO");
      const std::string at = "stop " + std::to_string(stop) + (copiedBack ? ", copied back" : "");
      EXPECT_EQ(test::versionDifference(kto, {kOld, kFresh}), "") << at;
      // Once the new file is in place, the previous one is the backup.
      if (kto == kFresh) {
        EXPECT_EQ(d.read("HAUS.OLD"), kOld) << at;
      }
      EXPECT_EQ(test::versionDifference(d.read("HAUS.OLD"), {kOld, kOlder}), "") << at;
      EXPECT_FALSE(d.exists("HAUS.$OL")) << at;
      EXPECT_TRUE(d.namesEndingIn(".$$$").empty()) << at;
    }
}

// NAME.OLD is a folder: the backup cannot take its name, and the user gives
// the retry up. The replaced version stays as NAME.$OL until the next
// opening can name it.
TEST(Backups, GivingUpTheBackupsNameKeepsTheReplacedVersion) {
  TempDir d;
  d.write("HAUS.KTO", kOld);
  ::mkdir(d.file("HAUS.OLD").c_str(), 0777);
  HostDosFiles host(d.path());
  const SaveStep giveUp = [](const std::function<void()>& call) {
    try {
      call();
      return true;
    } catch (const RunError&) {
      return false;  // ESC at the retry prompt
    }
  };
  EXPECT_TRUE(replaceKeepingBackup(host, saveNames("C:\\", "HAUS"), kFresh, giveUp));
  EXPECT_EQ(d.read("HAUS.KTO"), kFresh);
  ASSERT_TRUE(d.exists("HAUS.$OL")) << "the only copy of the replaced version was removed";
  EXPECT_EQ(d.read("HAUS.$OL"), kOld);
  ::rmdir(d.file("HAUS.OLD").c_str());
  tidyLeftovers(host, "C:\\", "HAUS");
  EXPECT_EQ(d.read("HAUS.OLD"), kOld);
  EXPECT_FALSE(d.exists("HAUS.$OL"));
}

TEST(Backups, OpeningTidiesOnlyTheOpenedFilesLeftovers) {
  ProgramSession p("ENTER");
  p.dir().write("HAUS.KTO", test::fileBytes(test::largestState(3), false));
  p.dir().write("HAUS.$OL", kOld);
  p.dir().write("HAUS.$$$", "x");
  p.dir().write("HAUS.KTO.99.$$$", "x");
  p.dir().write("ANDERS.KTO.99.$$$", "another file's");
  p.run("020.03.95@` C:\\");
  // HAUS.$OL holds a previous version that was set aside and becomes HAUS.OLD, while the $$$ files
  // of HAUS go. The match has to respect the name in front, since ANDERS.KTO.99.$$$ has the same
  // ending but stays.
  EXPECT_EQ(p.dir().read("HAUS.OLD"), kOld);
  EXPECT_EQ(p.dir().namesEndingIn(".$$$"), std::vector<std::string>{"ANDERS.KTO.99.$$$"});
}

// The same variant gives the same bytes, so a test calls this again to get the content it expects
// in a backup.
std::string hausBytes(int variant) {
  RunState s = test::largestState(3, variant);
  for (Account& a : s.accounts) a.lastSlot = 300;
  return test::fileBytes(s, false);
}

// A file as written at a given local time.
void writeAt(const TempDir& d, const std::string& name, const std::string& bytes,
             const char* when) {
  d.write(name, bytes);
  std::tm t{};
  strptime(when, "%Y%m%d-%H%M%S", &t);
  // -1 lets mktime find out whether summer time applies at that date; a fixed 0 would shift summer
  // times by an hour.
  t.tm_isdst = -1;
  const auto time = std::chrono::system_clock::from_time_t(std::mktime(&t));
  // The file clock may count from another epoch than the system clock, so the distance from now is
  // carried over and not the time value itself.
  std::filesystem::last_write_time(d.file(name), std::filesystem::file_time_type::clock::now() +
                                                     (time - std::chrono::system_clock::now()));
}

// Opens the file, types a booking with the text Neu and saves it with F9. Tests look for Neu in
// HAUS.KTO to be sure that the save took place.
constexpr const char* kSave =
    "ENTER ENTER ENTER \"1\" ENTER ENTER ENTER ENTER \"Neu\" ENTER ENTER"
    " ENTER ESC F9 ENTER";

TEST(Backups, EverySaveKeepsTheReplacedVersionUnderItsTime) {
  ProgramSession p(kSave);
  writeAt(p.dir(), "HAUS.KTO", hausBytes(0), "20250102-030405");
  ::chmod(p.dir().file("HAUS.KTO").c_str(), 0600);
  p.run("020.03.95@` C:\\");
  // The name carries the time at which the replaced file was last written, not that of the save.
  // The chmod above leaves this time alone.
  ASSERT_TRUE(p.dir().exists("backup/HAUS-20250102-030405.KTO"));
  EXPECT_EQ(test::byteDifference(p.dir().read("backup/HAUS-20250102-030405.KTO"), hausBytes(0)),
            "");
  struct stat st;
  ASSERT_EQ(::stat(p.dir().file("backup/HAUS-20250102-030405.KTO").c_str(), &st), 0);
  // The copy takes over the permissions of the original; 0777 masks out the file type bits of
  // st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(p.dir().read("HAUS.KTO").find("\"Neu\""), std::string::npos);
}

TEST(Backups, AtMostTwentyAreKeptTheOldestGoingFirst) {
  ProgramSession p(kSave);
  std::filesystem::create_directory(p.dir().file("backup"));
  for (int day = 1; day <= kKeptBackups; ++day) {
    const std::string stamp = "202401" + test::twoDigitText(day) + "-120000";
    p.dir().write("backup/HAUS-" + stamp + ".KTO", "old " + stamp);
  }
  p.dir().write("backup/ANDERS-20230101-120000.KTO", "another file's");
  writeAt(p.dir(), "HAUS.KTO", hausBytes(0), "20250102-030405");
  // The save adds one backup to a full set, so January 1 has to go. The ANDERS backup is older
  // still but stays, as files of another name do not count.
  p.run("020.03.95@` C:\\");
  EXPECT_FALSE(p.dir().exists("backup/HAUS-20240101-120000.KTO"));
  EXPECT_TRUE(p.dir().exists("backup/HAUS-20240102-120000.KTO"));
  EXPECT_TRUE(p.dir().exists("backup/HAUS-20250102-030405.KTO"));
  EXPECT_TRUE(p.dir().exists("backup/ANDERS-20230101-120000.KTO"));
  int haus = 0;
  for (const auto& e : std::filesystem::directory_iterator(p.dir().file("backup")))
    haus += e.path().filename().string().starts_with("HAUS-");
  EXPECT_EQ(haus, kKeptBackups);
}

// Saves within one second replace versions of the same time: each gets a
// name of its own, counted on, and the counts keep the pruning in order.
TEST(Backups, VersionsOfOneSecondAreCountedOnAndPrunedInOrder) {
  const char* const kStamp = "20250102-030405";
  auto named = [&](int count) {
    return "backup/HAUS-" + std::string(kStamp) + (count > 1 ? "-" + std::to_string(count) : "") +
           ".KTO";
  };
  struct Case {
    std::vector<int> existing;  // counts already kept of that second
    int fresh;
    std::vector<int> gone;
  };
  std::vector<int> twenty;
  for (int count = 1; count <= kKeptBackups; ++count) twenty.push_back(count);
  // The next count follows the highest one and does not fill gaps: after 1 and 9 comes 10, not 2.
  // The last case needs the counts compared as numbers: in plain text order the name ending in
  // -10.KTO would come first and be pruned instead of the one without a count.
  const Case cases[] = {{{1}, 2, {}}, {{1, 9}, 10, {}}, {twenty, kKeptBackups + 1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fresh);
    ProgramSession p(kSave);
    std::filesystem::create_directory(p.dir().file("backup"));
    for (int count : c.existing) p.dir().write(named(count), "earlier " + std::to_string(count));
    writeAt(p.dir(), "HAUS.KTO", hausBytes(0), kStamp);
    p.run("020.03.95@` C:\\");
    ASSERT_TRUE(p.dir().exists(named(c.fresh)));
    EXPECT_EQ(test::byteDifference(p.dir().read(named(c.fresh)), hausBytes(0)), "");
    for (int count : c.existing) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), count) != c.gone.end();
      EXPECT_EQ(p.dir().exists(named(count)), !gone) << count;
      if (!gone) {
        EXPECT_EQ(p.dir().read(named(count)), "earlier " + std::to_string(count));
      }
    }
  }
}

TEST(Backups, ABackupThatCannotBeWrittenIsReportedAndTheSaveStands) {
  // A file, or a link to a folder elsewhere, where the folder should be:
  // nothing is written there, the save stands.
  for (const bool link : {false, true}) {
    ProgramSession p(std::string(kSave) + " ENTER");
    TempDir elsewhere;
    p.dir().write("HAUS.KTO", hausBytes(0));
    if (link)
      ::symlink(elsewhere.path().c_str(), p.dir().file("backup").c_str());
    else
      p.dir().write("backup", "a file where the folder should be");
    p.run("020.03.95@` C:\\");
    EXPECT_TRUE(p.shown("Datei gesichert - Kopie in backup\\ nicht geschrieben", 25)) << link;
    EXPECT_NE(p.dir().read("HAUS.KTO").find("\"Neu\""), std::string::npos);
    EXPECT_EQ(test::byteDifference(p.dir().read("HAUS.OLD"), hausBytes(0)), "");
    EXPECT_EQ(elsewhere.namesEndingIn(".KTO"), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ksd
