// A lock that cannot be taken never lets the file be written: the built
// program, run as real processes against lock files planted in every way
// that keeps a writer from taking them, and by a second user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_lock.hpp"
#include "program_child.hpp"
#include "testkit/platform/temp_dir.hpp"

#ifdef KSD_PROGRAM
namespace ksd {
namespace {

using test::finish;
using test::readAll;
using test::start;
using test::TempDir;

// The last test starts its children under this user id; the other tests leave runBoth at its
// default of 0.
constexpr uid_t kNobody = 65534;
const std::string kFixture = std::string(KSD_TEST_DATA) + "/PLAIN.KTO";
const std::string kStatement = std::string(KSD_SOURCE_DIR) + "/tests/import/data/camt053_v02.xml";
// Opens the first file, takes the preview, books 12,50 in account 1, leaves
// the file and, should a save dialog come, saves.
const std::string kSessionKeys =
    "ENTER ENTER ENTER ENTER \"12,50\" ENTER ENTER ENTER ENTER \"Neu\" ENTER ENTER ENTER ESC "
    "F9 ENTER F10";

// A main folder with KSD files of its own and a data folder with HAUS.KTO.
struct Folders {
  // The children's error output and the recorded screens go to a folder apart from the data, so
  // they can still be written when the data folder is a full disk.
  TempDir main, logs;
  std::string data;
  // Members are initialised in this order before the constructor body runs, so the bytes are there
  // when writeHaus puts them in place. They stay the reference for later comparisons.
  std::string original = readAll(kFixture);

  // Without an argument the data folder is the main folder itself. A path given here, such as a
  // mount point, must already exist, since HAUS.KTO is written into it at once.
  explicit Folders(std::string dataFolder = {}) : data(std::move(dataFolder)) {
    if (data.empty()) data = main.path();
    writeHaus();
  }
  void writeHaus() const {
    FILE* f = std::fopen(file("HAUS.KTO").c_str(), "wb");
    std::fwrite(original.data(), 1, original.size(), f);
    std::fclose(f);
  }
  std::string file(const std::string& name) const { return data + "/" + name; }

  // A session and an import at the same time; what each came to.
  struct Outcome {
    std::string screens, importErr;
    int sessionStatus = -1, importStatus = -1;
  };
  // Both processes are started before either is waited for, so their runs may overlap in any
  // order. A test using this must therefore expect the same result whichever reaches the lock
  // first. The logs are read only after both have ended.
  Outcome runBoth(uid_t uid = 0) const {
    const std::string screens = logs.file("screens.jsonl");
    const pid_t session =
        start({"--headless", "--today=20.03.95", "--main-dir=" + main.path(), "--data-dir=" + data,
               "--keys=" + kSessionKeys, "--screens=" + screens},
              logs.file("session.err"), uid);
    const pid_t import = start(
        {"import", file("HAUS.KTO"), "--account", "1", "--yes", "--today", "20.03.26", kStatement},
        logs.file("import.err"), uid);
    Outcome o;
    o.sessionStatus = finish(session);
    o.importStatus = finish(import);
    o.screens = readAll(screens);
    o.importErr = readAll(logs.file("import.err"));
    return o;
  }
  // Besides comparing the bytes, this looks for the two files a writer would leave beside the
  // account file: the backup of a save and the journal of a booking. A nonzero result from access
  // means the name is not there.
  void expectUntouched(const std::string& what) const {
    EXPECT_EQ(readAll(file("HAUS.KTO")), original) << what << ": HAUS.KTO was written";
    for (const char* name : {"HAUS.OLD", "HAUS.JRN"})
      EXPECT_NE(::access(file(name).c_str(), F_OK), 0) << what << ": " << name << " was written";
  }
};

bool shown(const std::string& screens, const std::string& text) {
  return screens.find(text) != std::string::npos;
}

TEST(UnusableLock, EveryPlantedLockFileGivesAPreviewAndARefusedImport) {
  const std::string victimText = "kein Sperrvermerk\n";
  // Each case plants something under the lock's name and gives the reason expected on the
  // session's screen and in the import's error output. Two screen texts are cut before an umlaut,
  // while the import's texts are matched in full.
  const struct {
    const char* what;
    std::function<void(const Folders&, const std::string& victim)> plant;
    const char* screenReason;
    const char* importReason;
  } cases[] = {
      {"a dangling link",
       [](const Folders& f, const std::string&) {
         ::symlink("/nowhere/HAUS.LCK", f.file("HAUS.LCK").c_str());
       },
       "HAUS.LCK ist eine Verkn", "ist eine Verknüpfung"},
      {"a link to another file",
       [](const Folders& f, const std::string& victim) {
         ::symlink(victim.c_str(), f.file("HAUS.LCK").c_str());
       },
       "HAUS.LCK ist eine Verkn", "ist eine Verknüpfung"},
      {"a hard link to the account file",
       [](const Folders& f, const std::string&) {
         ::link(f.file("HAUS.KTO").c_str(), f.file("HAUS.LCK").c_str());
       },
       "HAUS.LCK ist eine Verkn", "ist eine Verknüpfung"},
      {"a FIFO",
       [](const Folders& f, const std::string&) { ::mkfifo(f.file("HAUS.LCK").c_str(), 0666); },
       "HAUS.LCK ist keine normale Datei", "ist keine normale Datei"},
      {"a folder",
       [](const Folders& f, const std::string&) { ::mkdir(f.file("HAUS.LCK").c_str(), 0777); },
       "HAUS.LCK ist keine normale Datei", "ist keine normale Datei"},
  };
  for (const auto& c : cases) {
    Folders f;
    TempDir elsewhere;
    // The victim lies outside the data folder and is checked in each case, though only one case
    // links to it: a lock note written through that link would change its text.
    const std::string victim = elsewhere.file("victim");
    elsewhere.write("victim", victimText);
    c.plant(f, victim);
    const Folders::Outcome o = f.runBoth();
    EXPECT_EQ(o.sessionStatus, 0) << c.what;
    EXPECT_TRUE(shown(o.screens, "Sperrdatei nicht nutzbar:")) << c.what;
    EXPECT_TRUE(shown(o.screens, c.screenReason)) << c.what;
    // The scripted keys book an entry and press F9, yet no save dialog may appear, because the
    // session has the file only as a preview.
    EXPECT_FALSE(shown(o.screens, "Aktuelle Kontodatei sichern")) << c.what;
    EXPECT_EQ(o.importStatus, 1) << c.what << ": " << o.importErr;
    EXPECT_NE(o.importErr.find(c.importReason), std::string::npos) << c.what << ": " << o.importErr;
    EXPECT_EQ(elsewhere.read("victim"), victimText) << c.what;
    // The hard link shares the account file's bytes.
    f.expectUntouched(c.what);
  }
}

// The counterpart to the planted cases: the same import arguments succeed when nothing is in the
// way, so the refusals above come from the lock file and not from the command line.
TEST(UnusableLock, WithoutAPlantedLockTheImportWrites) {
  Folders f;
  const pid_t import = start(
      {"import", f.file("HAUS.KTO"), "--account", "1", "--yes", "--today", "20.03.26", kStatement},
      f.logs.file("import.err"));
  EXPECT_EQ(finish(import), 0) << readAll(f.logs.file("import.err"));
  EXPECT_NE(readAll(f.file("HAUS.KTO")), f.original);
  EXPECT_NE(::access(f.file("HAUS.LCK").c_str(), F_OK), 0) << "a lock file was left behind";
}

// HAUS.KTO as a link into another folder, as a user who keeps the file in
// a synced folder has it.
struct LinkedFile {
  TempDir target;
  Folders f;
  // Folders has already written a regular HAUS.KTO, which is moved out and replaced by a link of
  // the same name. The rename works only if both temporary folders are on one file system.
  LinkedFile() {
    ::rename(f.file("HAUS.KTO").c_str(), target.file("haus.kto").c_str());
    ::symlink(target.file("haus.kto").c_str(), f.file("HAUS.KTO").c_str());
  }
};

TEST(UnusableLock, ALinkToTheFileMeetsTheLockOfItsTarget) {
  LinkedFile l;
  // The test process itself holds the lock, beside the target and not beside the link. Both
  // children open the file through the link and must still meet it, so this object has to live
  // until they have ended.
  FileLock direct = FileLock::take(l.target.file("HAUS.LCK"), l.target.file("haus.kto"));
  ASSERT_TRUE(direct.held());
  const Folders::Outcome o = l.f.runBoth();
  EXPECT_TRUE(shown(o.screens, "Datei wird bereits bearbeitet"));
  EXPECT_EQ(o.importStatus, 1);
  EXPECT_NE(o.importErr.find("ist in einer Sitzung oder einem anderen Befehl offen"),
            std::string::npos)
      << o.importErr;
  EXPECT_EQ(l.target.read("haus.kto"), l.f.original);
  EXPECT_NE(::access(l.f.file("HAUS.LCK").c_str(), F_OK), 0) << "a second lock beside the link";
}

TEST(UnusableLock, ALinkedFileIsSavedAtItsTargetAndStaysALink) {
  LinkedFile l;
  // This session runs one day later than the others, on 21.03.95, so the date at the start of the
  // saved file shows the save. The 11 characters compared below are eight for the date, the
  // asterisk and two quotes.
  const pid_t session = start({"--headless", "--today=21.03.95", "--main-dir=" + l.f.main.path(),
                               "--keys=ENTER F9 ENTER F10"},
                              l.f.logs.file("session.err"));
  EXPECT_EQ(finish(session), 0) << readAll(l.f.logs.file("session.err"));
  struct stat st;
  // lstat describes the link itself, where stat would follow it and report a regular file.
  ASSERT_EQ(::lstat(l.f.file("HAUS.KTO").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
  EXPECT_EQ(l.target.read("haus.kto").substr(0, 11), "\"21.03.95*\"") << "the target was not saved";
  // The backup belongs beside the target and takes its stem from there, hence haus.OLD; the check
  // on HAUS.OLD below makes sure none appears beside the link.
  EXPECT_EQ(l.target.read("haus.OLD"), l.f.original);
  EXPECT_EQ(l.target.namesEndingIn(".$$$"), std::vector<std::string>{});
  EXPECT_NE(::access(l.f.file("HAUS.OLD").c_str(), F_OK), 0);
}

// A small file system of its own, filled up, as the data folder.
struct FullDisk {
  TempDir mountPoint;
  bool mounted = false;
  FullDisk() {
    // Mounting needs privileges the test may not have, so a failure is only recorded and the test
    // skips itself.
    mounted = ::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=128k") == 0;
  }
  // The body runs before mountPoint is destroyed, so the file system is detached before its folder
  // is cleaned up. MNT_DETACH lets this succeed even if something still has a file open there.
  ~FullDisk() {
    if (mounted) ::umount2(mountPoint.path().c_str(), MNT_DETACH);
  }
  void fill() const {
    const int fd = ::open((mountPoint.path() + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    // Writes blocks until one fails. With 128k in total, at most 32 blocks of 4096 bytes fit, less
    // what HAUS.KTO already takes.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
};

TEST(UnusableLock, AFullDiskGivesAPreviewAndLeavesNoEmptyLockFile) {
  FullDisk disk;
  if (!disk.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
  // The account file must be written before the disk is filled, or there would be no room for it.
  Folders f(disk.mountPoint.path());
  disk.fill();
  const Folders::Outcome o = f.runBoth();
  EXPECT_TRUE(shown(o.screens, "HAUS.LCK Datentr")) << o.screens.substr(0, 200);
  EXPECT_EQ(o.importStatus, 1) << o.importErr;
  EXPECT_NE(o.importErr.find("Datenträger voll"), std::string::npos) << o.importErr;
  EXPECT_NE(::access(f.file("HAUS.LCK").c_str(), F_OK), 0) << "an empty lock file was left";
  f.expectUntouched("a full disk");
}

// Root holds the file in a folder that both users may write; `nobody`
// comes second.
TEST(UnusableLock, AnotherUsersLockIsNeverTakenOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user";
  for (const bool rootStillThere : {true, false}) {
    // Mode 01777 lets both users create files in the folders, but its sticky bit keeps the second
    // user from removing or renaming root's. With 0644 that user can read the account file but not
    // write it.
    Folders f;
    ::chmod(f.main.path().c_str(), 01777);
    ::chmod(f.logs.path().c_str(), 01777);
    ::chmod(f.file("HAUS.KTO").c_str(), 0644);
    FileLock root = FileLock::take(f.file("HAUS.LCK"), f.file("HAUS.KTO"));
    ASSERT_TRUE(root.held());
    if (!rootStillThere) {
      // A lock file of root's left behind (root's session was killed).
      const std::string held = readAll(f.file("HAUS.LCK"));
      // The note was read while the lock was held and is now written back as a plain file, so its
      // content is that of a real lock although this process no longer holds one.
      root = FileLock();
      FILE* lock = std::fopen(f.file("HAUS.LCK").c_str(), "wb");
      std::fputs(held.c_str(), lock);
      std::fclose(lock);
      ::chmod(f.file("HAUS.LCK").c_str(), 0644);
    }
    const Folders::Outcome o = f.runBoth(kNobody);
    const std::string what = rootStillThere ? "root holds it" : "root's lock file is left";
    if (rootStillThere) {
      EXPECT_TRUE(shown(o.screens, "Datei wird bereits bearbeitet")) << what;
      // The process named on the screen is this test, which took the lock, and not one of the
      // children.
      EXPECT_TRUE(shown(o.screens, "von Prozess " + std::to_string(::getpid()))) << what;
      EXPECT_NE(o.importErr.find("ist in einer Sitzung oder einem anderen Befehl offen"),
                std::string::npos)
          << o.importErr;
    } else {
      EXPECT_TRUE(shown(o.screens, "keine Schreibberechtigung")) << what;
      EXPECT_NE(o.importErr.find("keine Schreibberechtigung"), std::string::npos) << o.importErr;
    }
    EXPECT_EQ(o.importStatus, 1) << what;
    f.expectUntouched(what);
  }
}

}  // namespace
}  // namespace ksd
#endif
