// One writer per file: the lock beside the account file, and what a second
// session sees of a file that another one holds.
#include "platform/file_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "store/account_file_lock.hpp"
#include "testkit/platform/faulty_dos_files.hpp"

namespace ksd {
namespace {

using test::ProgramSession;
using test::TempDir;

// The text a lock file holds: process number, space, host name, line feed. The tests take the
// competing locks in their own process, so its number is the one expected.
const std::string kOwnHolder = std::to_string(::getpid()) + " " + hostName() + "\n";

TEST(FileLock, TheHolderIsRecordedAndASecondTakerIsToldWho) {
  TempDir d;
  d.write("HAUS.KTO", "x");
  ::chmod(d.file("HAUS.KTO").c_str(), 0640);
  {
    // The second path names the file being protected; the lock file takes over its permissions,
    // here the 0640 set above, checked below without the file type bits.
    FileLock first = FileLock::take(d.file("HAUS.LCK"), d.file("HAUS.KTO"));
    ASSERT_TRUE(first.held());
    EXPECT_EQ(d.read("HAUS.LCK"), kOwnHolder);
    struct stat st;
    ASSERT_EQ(::stat(d.file("HAUS.LCK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A second open file takes part in the lock like another process.
    FileLock second = FileLock::take(d.file("HAUS.LCK"), d.file("HAUS.KTO"));
    EXPECT_TRUE(second.heldByOther());
    EXPECT_EQ(second.holder().pid, ::getpid());
    EXPECT_EQ(second.holder().host, hostName());
    second.release();
    EXPECT_TRUE(d.exists("HAUS.LCK")) << "a refused taker removed the holder's lock file";
  }
  // The end of the block destroyed the first lock, which removes its file; the name can then be
  // taken afresh.
  EXPECT_FALSE(d.exists("HAUS.LCK"));
  EXPECT_TRUE(FileLock::take(d.file("HAUS.LCK"), d.file("HAUS.KTO")).held());
}

TEST(FileLock, ALockFileLeftByAProcessThatIsGoneIsTakenOver) {
  TempDir d;
  // Only the text of an earlier holder is here and nobody has the file locked. The text alone must
  // not refuse a taker, and it is replaced by the new holder's.
  d.write("HAUS.LCK", "999999 " + hostName() + "\n");
  FileLock lock = FileLock::take(d.file("HAUS.LCK"), d.file("HAUS.KTO"));
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(d.read("HAUS.LCK"), kOwnHolder);
}

TEST(FileLock, AMissingFolderOrAFullDiskGiveNoLock) {
  TempDir d;
  HostDosFiles files(d.path());
  const FileLock missing = lockAccountFile(files, "C:\\FEHLT\\", "HAUS");
  EXPECT_EQ(missing.state(), FileLock::State::Unavailable);
  EXPECT_EQ(missing.problem(), FileLock::Problem::Missing);
  // A missing folder counts as a failed attempt with a reason, while a drive like Q: gives the
  // state None, which is no attempt at all.
  EXPECT_EQ(lockAccountFile(files, "Q:\\", "HAUS").state(), FileLock::State::None);
  test::FaultyDosFiles full(files);
  full.diskFullAfter(0);
  EXPECT_EQ(lockAccountFile(full, "C:\\", "HAUS").problem(), FileLock::Problem::DiskFull);
  // A lock file that could not be written in full must not stay behind.
  EXPECT_FALSE(d.exists("HAUS.LCK"));
}

constexpr const char* kStart = "020.03.95@` C:\\";

// Three accounts with room for more bookings.
std::string hausBytes() {
  RunState s = test::largestState(3);
  // The largest state is filled with bookings; ending each account at slot 300 leaves kBookOne a
  // place to book into.
  for (Account& a : s.accounts) a.lastSlot = 300;
  return test::fileBytes(s, false);
}
// From the main menu: books 12,50 in account 1 and goes back.
constexpr const char* kBookOne =
    " ENTER ENTER \"12,50\" ENTER ENTER ENTER ENTER \"Neu\" ENTER ENTER ENTER ESC";

// A folder whose HAUS.KTO is already locked when the program starts. The lock is declared last and
// so destroyed first, while the folder of p still exists.
struct LockedFolder {
  ProgramSession p;
  std::string original = hausBytes();
  FileLock other;

  LockedFolder() {
    p.dir().write("HAUS.KTO", original);
    other = FileLock::take(p.dir().file("HAUS.LCK"), p.dir().file("HAUS.KTO"));
  }
};

TEST(FileLock, ALockedFileShowsWhoHoldsItAndOpensOnlyAsAPreview) {
  LockedFolder f;
  ASSERT_TRUE(f.other.held());
  // The first ENTER picks the file, the second answers the lock message with viewing only. Tests
  // without a foreign lock need just one ENTER before kBookOne.
  f.p.setKeys(std::string("ENTER ENTER") + kBookOne + " F9");
  f.p.run(kStart);
  EXPECT_TRUE(f.p.shown("Datei wird bereits bearbeitet", 10));
  EXPECT_TRUE(f.p.shown("von Prozess " + std::to_string(::getpid()) + " auf", 12));
  EXPECT_TRUE(f.p.shown("> ENTER < = nur ansehen", 14));
  EXPECT_TRUE(f.p.shown("> ESC <   = zurück zur Auswahl", 15));
  // F9 in a preview leaves without the save dialog; nothing was written.
  EXPECT_TRUE(f.p.shown("Buchungstext        : Neu", 24));  // the preview books
  EXPECT_FALSE(f.p.shown("Aktuelle Kontodatei sichern", 9));
  EXPECT_EQ(f.p.dir().read("HAUS.KTO"), f.original);
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
  EXPECT_FALSE(f.p.dir().exists("HAUS.OLD"));
  // The preview neither rewrote nor removed the lock file of the real holder.
  EXPECT_EQ(f.p.dir().read("HAUS.LCK"), kOwnHolder);
}

TEST(FileLock, EscAtALockedFileGoesBackToTheSelection) {
  LockedFolder f;
  f.p.setKeys("ENTER ESC");
  f.p.run(kStart);
  // ESC starts the program over once, and the selection is on the screen again. The name is padded
  // to eight characters, which with .KTO makes the twelve read below.
  ASSERT_EQ(f.p.restarts.size(), 1u);
  EXPECT_EQ(f.p.headless().text(9, 15, 12), "HAUS    .KTO");
  EXPECT_EQ(f.p.dir().read("HAUS.KTO"), f.original);
}

TEST(FileLock, ASessionLeavesNoLockFileBehind) {
  for (const char* end : {" F9 ENTER", ""}) {  // saved, or the session lost
    ProgramSession p;
    p.dir().write("HAUS.KTO", hausBytes());
    p.setKeys(std::string("ENTER") + kBookOne + end);
    p.run(kStart);
    EXPECT_FALSE(p.dir().exists("HAUS.LCK")) << '"' << end << '"';
    // A save removes the journal, a lost session leaves it for recovery; the lock file has to go
    // in both cases.
    EXPECT_EQ(p.dir().exists("HAUS.JRN"), *end == 0);
  }
}

TEST(FileLock, OnlyTheHolderIsOfferedTheJournal) {
  LockedFolder f;
  {
    // The journal is made in a folder of its own, since in the locked one the session would be a
    // preview and write none. Both start from the same account file bytes, so the copied journal
    // belongs to the file it is put beside.
    ProgramSession lost;  // a session that ended without saving
    lost.dir().write("HAUS.KTO", f.original);
    lost.setKeys(std::string("ENTER") + kBookOne);
    lost.run(kStart);
    ASSERT_TRUE(lost.dir().exists("HAUS.JRN"));
    f.p.dir().write("HAUS.JRN", lost.dir().read("HAUS.JRN"));
  }
  const std::string journal = f.p.dir().read("HAUS.JRN");
  f.p.setKeys("ENTER ENTER F9");
  f.p.run(kStart);
  EXPECT_TRUE(f.p.shown("Datei wird bereits bearbeitet", 10));
  EXPECT_FALSE(f.p.shown("Ungesicherte"));
  EXPECT_EQ(f.p.dir().read("HAUS.JRN"), journal);
  // HAUS.JRO is the name a journal gets when it is set aside; a preview must leave the holder's
  // journal where it is.
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRO"));
}

TEST(FileLock, ASaveUnderTheNameOfAFileHeldElsewhereIsRefused) {
  ProgramSession p;
  p.dir().write("HAUS.KTO", hausBytes());
  p.dir().write("NEU.KTO", "neu");
  // Only the target is held by another; HAUS itself opens normally, so the refusal has to come
  // from the save under the new name.
  FileLock other = FileLock::take(p.dir().file("NEU.LCK"), p.dir().file("NEU.KTO"));
  ASSERT_TRUE(other.held());
  p.setKeys("ENTER F9 n \"neu\" ENTER ENTER");
  p.run(kStart);
  EXPECT_TRUE(p.shown("NEU.KTO wird nicht ersetzt"));
  EXPECT_TRUE(p.shown("Datei wird bereits bearbeitet"));
  EXPECT_EQ(p.dir().read("NEU.KTO"), "neu");
  // The refusal comes before any step of the replacement, so not even a backup of the target
  // appears.
  EXPECT_FALSE(p.dir().exists("NEU.OLD"));
  EXPECT_EQ(p.dir().read("NEU.LCK"), kOwnHolder);
}

}  // namespace
}  // namespace ksd
