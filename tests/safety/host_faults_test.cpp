// What the host does to a run: a data folder that is missing or vanishes,
// output that cannot be written, descriptors closed at start, core dumps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "platform/keys.hpp"
#include "store/account_file_reader.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/platform/test_data.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

// From the main menu: books 12,50 in account 1 and goes back.
constexpr const char* kBookOne =
    " ENTER ENTER \"12,50\" ENTER ENTER ENTER ENTER \"Neu\" ENTER ENTER ENTER ESC";

// Three accounts in plain coding, built the same way on each call, so a test can write these bytes
// to disk and later compare a file on disk with a fresh call.
std::string hausBytes() {
  RunState s = test::largestState(3);
  // largestState fills each account to slotLimit - 2. Ending the ledger at slot 300 leaves the
  // free slots kBookOne needs for its booking.
  for (Account& a : s.accounts) a.lastSlot = 300;
  return test::fileBytes(s, false);
}

TEST(HostFaults, AVanishedDataFolderIsARetryableDiskErrorAndTheRetryWorksOnceItIsBack) {
  ProgramSession p;
  std::filesystem::create_directory(p.dir().file("DATEN"));
  p.dir().write("DATEN/HAUS.KTO", hausBytes());
  // The script is split just before the keys that save, because its key count is then the index of
  // the first key after it.
  const std::string untilSave = std::string("ENTER") + kBookOne + " F9";
  // ENTER saves; two retries while the folder is away, the third once it is back.
  p.setKeys(untilSave + " ENTER x x x");
  // With n keys in untilSave, ENTER is key n and the three x are n + 1 to n + 3. Counting them
  // from the script keeps the hooks in place when kBookOne changes.
  const size_t save = parseKeyScript(untilSave).size();
  const std::string folder = p.dir().file("DATEN"), away = p.dir().file("WEG");
  p.headless().atKey(save, [&] { std::filesystem::rename(folder, away); });
  // Key save + 3 is the third x, so the attempt at ENTER and the first two retries still find no
  // folder.
  p.headless().atKey(save + 3, [&] { std::filesystem::rename(away, folder); });
  p.run("020.03.95@` C:\\DATEN\\");
  EXPECT_TRUE(p.shown("Disketten- oder Laufwerk-Fehler", 25));
  // The lost folder has its own message with a retry; it must not come up as a numbered error.
  EXPECT_FALSE(p.shown("FEHLER  Nr.", 25));
  EXPECT_NE(p.dir().read("DATEN/HAUS.KTO").find("\"Neu\""), std::string::npos);
  // The backup equals the file as it was before the run, so the failed attempts left no half-made
  // or doubly rotated backup behind.
  EXPECT_EQ(test::byteDifference(p.dir().read("DATEN/HAUS.OLD"), hausBytes()), "");
}

TEST(HostFaults, EscAtAVanishedFolderKeepsTheSession) {
  ProgramSession p;
  std::filesystem::create_directory(p.dir().file("DATEN"));
  p.dir().write("DATEN/HAUS.KTO", hausBytes());
  const std::string untilSave = std::string("ENTER") + kBookOne + " F9";
  p.setKeys(untilSave + " ENTER ESC");
  p.headless().atKey(parseKeyScript(untilSave).size(),
                     [&] { std::filesystem::rename(p.dir().file("DATEN"), p.dir().file("WEG")); });
  p.run("020.03.95@` C:\\DATEN\\");
  // Not saved, and the save dialog comes back instead of the end of the run.
  EXPECT_TRUE(p.shown("Datei NICHT gesichert", 25));
  EXPECT_TRUE(p.shots().size() > 0 && p.shown("Aktuelle Kontodatei sichern", 9));
  // The folder stays under its new name, and the file in it must be untouched by the save that was
  // given up.
  EXPECT_EQ(test::byteDifference(p.dir().read("WEG/HAUS.KTO"), hausBytes()), "");
}

TEST(HostFaults, AFailedJournalWriteIsSaidOnceAndRetriedQuietly) {
  ProgramSession p;
  p.dir().write("HAUS.KTO", hausBytes());
  std::unique_ptr<DosFiles> host = std::move(p.headless().platform().files);
  auto faulty = std::make_unique<test::FaultyDosFiles>(*host);
  // The reference is taken before the move below. Moving the unique_ptr leaves the object where it
  // is, so disk still reaches it once the platform owns it.
  test::FaultyDosFiles& disk = *faulty;
  p.headless().platform().files = std::move(faulty);
  const std::string open = "ENTER ENTER ENTER";
  const std::string line = " \"1\" ENTER ENTER ENTER ENTER \"Zeile\" ENTER ENTER";
  p.setKeys(open + line + line + line);
  // Faults are placed by key count: the first two lines are entered on a full disk, and the third
  // begins at first + 2 * each, when there is room again.
  const size_t first = parseKeyScript(open).size(), each = parseKeyScript(line).size();
  p.headless().atKey(first, [&] { disk.diskFullAfter(0); });
  p.headless().atKey(first + 2 * each, [&] { disk.spaceLeft() = -1; });
  p.run("020.03.95@` C:\\");
  int said = 0;
  bool before = false;
  for (const ScreenShot& shot : p.shots()) {
    const bool now = rowText(shot.page, 25).find("Journal nicht geschrieben (FEHLER  Nr. 61)") !=
                     std::string::npos;
    // Counts the times the message appears, not the screens that show it: screens without, with,
    // with, without it add 1. A message that went away and came back would add 2.
    said += now && !before;
    before = now;
  }
  EXPECT_EQ(said, 1);
  // With room again the journal holds every line.
  const std::string journal = p.dir().read("HAUS.JRN");
  size_t lines = 0;
  for (size_t at = journal.find("Zeile"); at != std::string::npos;
       at = journal.find("Zeile", at + 1))
    ++lines;
  // The first two lines could not be written when they were entered, so finding three means the
  // later write caught up on them.
  EXPECT_GE(lines, 3u);
}

TEST(HostFaults, AFileLargerThanAnyAccountFileIsRefusedUnread) {
  for (int accounts : {1, 10}) {
    for (bool coded : {false, true}) {
      // The limit must never refuse a file the program can write itself, so it is held against
      // full tables, plain and coded.
      EXPECT_LE(test::fileBytes(test::largestState(accounts), coded).size(),
                largestAccountFileBytes())
          << accounts << (coded ? " coded" : " plain");
    }
  }
  // The upper bound is 16 MiB, or 16777216 bytes, which keeps the limit far below the 3 GiB file
  // used next.
  EXPECT_LT(largestAccountFileBytes(), uint64_t{16} << 20);
  ProgramSession p("ENTER");
  p.dir().write("RIESIG.KTO", "");
  std::filesystem::resize_file(p.dir().file("RIESIG.KTO"), uint64_t{3} << 30);  // sparse
  p.run("020.03.95@` C:\\");
  EXPECT_TRUE(p.shown("Datei beschädigt !!  - nicht geladen", 25));
}

#ifdef KSD_PROGRAM
struct Ran {
  // Stays -1 for a child that did not end by exiting, such as one killed by a signal, so it
  // matches no expected exit code.
  int status = -1;
  std::string err;
};

// The built program with this stdout: a path, or nullptr for a closed one.
Ran runProgram(const std::vector<std::string>& args, const char* stdoutPath,
               const char* stdinPath = "/dev/null") {
  test::TempDir d;
  const std::string errPath = d.file("err");
  pid_t pid = fork();
  if (pid == 0) {
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    ::close(err);
    ::close(0);
    ::open(stdinPath, O_RDONLY);
    ::close(1);
    // open takes the lowest free descriptor. Standard input has already filled 0, so this one
    // lands on 1; with nullptr, 1 stays closed. There is no O_CREAT, so a caller that passes a
    // file must create it first.
    if (stdoutPath) ::open(stdoutPath, O_WRONLY);
    std::vector<char*> argv{const_cast<char*>(KSD_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KSD_PROGRAM, argv.data());
    // Reached only if execv fails. _exit ends the forked copy of the test program without running
    // its exit handlers or the remaining tests.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, d.read("err")};
}

// /dev/full accepts the open but fails each write for lack of space, so the error shows only when
// output is written or flushed. A closed stdout is the other way to lose it.
TEST(HostFaults, CommandOutputThatCannotBeWrittenIsAnErrorOfItsOwn) {
  const std::string file = std::string(KSD_TEST_DATA) + "/PLAIN.KTO";
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"export", file, "--format", "csv"}, "/dev/full"},
      {{"export", file, "--format", "journal"}, "/dev/full"},
      {{"check", file}, "/dev/full"},
      {{"report", file}, "/dev/full"},
      {{"report", file, "--format", "pdf"}, "/dev/full"},
      {{"export", file, "--format", "csv"}, nullptr},
      {{"check", file}, nullptr},
  };
  for (const auto& c : cases) {
    const Ran ran = runProgram(c.args, c.out);
    EXPECT_EQ(ran.status, 3) << c.args[0] << " to " << (c.out ? c.out : "a closed stdout");
    EXPECT_NE(ran.err.find("kassando " + c.args[0] + ": "), std::string::npos) << ran.err;
  }
  // The same command with a writable output ends with 0, so the 3 above comes from the output and
  // not from the file.
  EXPECT_EQ(runProgram({"check", file}, "/dev/null").status, 0);
}

// An import whose table its reader never saw writes nothing, with or
// without asking; a dry run that could not be shown is no success either.
TEST(HostFaults, AnImportWhoseOutputIsLostWritesNothing) {
  const std::string statements = std::string(KSD_TEST_DATA) + "/../import/data/";
  test::TempDir d;
  d.write("GIRO26.KTO", test::fixture("../import/data/GIRO26.KTO"));
  const std::string before = d.read("GIRO26.KTO");
  for (const char* mode : {"--dry-run", "--yes"}) {
    // The cast gives both list elements the type const char*; a bare nullptr would leave the
    // loop's list without a common type.
    for (const char* out : {"/dev/full", static_cast<const char*>(nullptr)}) {
      const Ran ran =
          runProgram({"--main-dir", d.path(), "import", d.file("GIRO26.KTO"), "--account", "1",
                      statements + "camt053_v04.xml", "--today", "20.03.26", mode},
                     out);
      EXPECT_EQ(ran.status, 3) << mode << " to " << (out ? out : "a closed stdout") << ran.err;
      EXPECT_NE(ran.err.find("kassando import: "), std::string::npos) << ran.err;
      EXPECT_EQ(d.read("GIRO26.KTO"), before) << mode;
      // A backup would show that a save had begun, even if the account file still had its old
      // bytes.
      EXPECT_FALSE(d.exists("GIRO26.OLD")) << mode;
    }
  }
}

// --encryption strong travels from the launcher to the run's coded save.
TEST(HostFaults, TheStrongOptionReachesTheSaveDialogOfARun) {
  test::TempDir d;
  d.write("HAUS.KTO", test::fixture("PLAIN.KTO"));
  const Ran ran = runProgram({"--headless", "--main-dir", d.path(), "--today", "20.03.95",
                              "--encryption", "strong", "--keys", "ENTER F9 C \"abcd\" ENTER"},
                             "/dev/null");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(d.read("HAUS.KTO").starts_with("KASSANDO STRONG\n"));
  // The backup must carry the strong header too, so a coded save does not leave the earlier tables
  // beside it in another form.
  EXPECT_TRUE(d.read("HAUS.OLD").starts_with("KASSANDO STRONG\n"));
}

// /dev/zero never ends and holds no line end, so only the length limit stops the reading.
// /dev/null ends at once and gives no password. Nothing in runProgram opens descriptor 7.
TEST(HostFaults, APasswordDescriptorGivesOneShortLineOrASayWhyNot) {
  const std::string coded = std::string(KSD_TEST_DATA) + "/CODED.KTO";
  const struct {
    const char* fd;
    const char* input;
    const char* says;
  } cases[] = {
      {"0", "/dev/zero", "länger als 1024 Bytes"},
      {"7", "/dev/null", "Deskriptor 7 für das Kennwort ist nicht offen"},
      {"0", "/dev/null", "kein Kennwort angegeben"},
  };
  for (const auto& c : cases) {
    test::TempDir d;
    d.write("out", "");  // check says it on standard output
    const Ran ran =
        runProgram({"check", coded, "--password-fd", c.fd}, d.file("out").c_str(), c.input);
    EXPECT_EQ(ran.status, 1) << c.says;
    EXPECT_NE(d.read("out").find(c.says), std::string::npos) << d.read("out");
  }
}

// Neither /dev/null nor a plain file is a terminal, and without --headless the program needs one.
TEST(HostFaults, WithoutATerminalTheProgramSaysSoInsteadOfEndingSilently) {
  test::TempDir d;
  d.write("out", "");
  const Ran ran = runProgram({"--main-dir", d.path()}, d.file("out").c_str(), "/dev/null");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("kein Terminal"), std::string::npos) << ran.err;
}

TEST(HostFaults, CheckRefusesAHugeFileUnread) {
  test::TempDir d;
  d.write("RIESIG.KTO", "");
  std::filesystem::resize_file(d.file("RIESIG.KTO"), uint64_t{3} << 30);
  d.write("out", "");
  const Ran ran = runProgram({"check", d.file("RIESIG.KTO")}, d.file("out").c_str());
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(d.read("out").find("fehlerhaft: beschädigt: größer als jede Kontodatei"),
            std::string::npos)
      << d.read("out");
}

// Status 2 sets a refused start apart from the 1 of a failed check and the 3 of lost output.
TEST(HostFaults, AMissingDataFolderIsRefusedAtStart) {
  test::TempDir d;
  const Ran ran = runProgram(
      {"--headless", "--main-dir", d.path(), "--data-dir", d.file("FEHLT"), "--keys", "ENTER"},
      "/dev/null");
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("kassando: der Datenordner " + d.file("FEHLT") + " fehlt\n"),
            std::string::npos)
      << ran.err;
}
#endif

// The run changes the core limit of its own process, so it happens in a forked child and the test
// program keeps its limit.
TEST(HostFaults, NoCoreDumpOnceACodedFileIsOpened) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ProgramSession p("ENTER \"HAUS\" ENTER");
    p.dir().write("CODED.KTO", test::fixture("CODED.KTO"));
    rlimit before;
    ::getrlimit(RLIMIT_CORE, &before);
    p.run("020.03.95@` C:\\");
    rlimit after;
    ::getrlimit(RLIMIT_CORE, &after);
    // Exits 0 exactly when the soft limit is 0 after the run. Otherwise 1 means it was nonzero
    // before and still is, and 2 means it was 0 and the run raised it.
    _exit(before.rlim_cur != 0 || after.rlim_cur == 0 ? (after.rlim_cur == 0 ? 0 : 1) : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace ksd
