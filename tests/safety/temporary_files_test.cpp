// Temporary files: a name of their own per writer and process, never opened
// through a planted file or link, and the permissions of the file they
// replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "platform/dos_files.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "store/file_replacement.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::TempDir;

unsigned modeOf(const std::string& hostPath) {
  struct stat st;
  EXPECT_EQ(::lstat(hostPath.c_str(), &st), 0) << hostPath;
  return st.st_mode & 07777;
}

bool isLink(const std::string& hostPath) {
  return std::filesystem::is_symlink(hostPath);
}

// Each of the program's writers, putting `bytes` in place as HAUS.KTO.
struct Writer {
  const char* name;
  std::function<void(const TempDir&, const std::string&)> write;
};

const Writer kWriters[] = {
    {"atomic write",
     [](const TempDir& d, const std::string& b) {
       HostDosFiles files(d.path());
       writeFileAtomically(files, "C:\\HAUS.KTO", b);
     }},
    {"save with backup",
     [](const TempDir& d, const std::string& b) {
       HostDosFiles files(d.path());
       replaceKeepingBackup(files, saveNames("C:\\", "HAUS"), b, runPlainStep);
     }},
    {"host file",
     [](const TempDir& d, const std::string& b) {
       ASSERT_TRUE(writeHostFileAtomically(d.file("HAUS.KTO"), b));
     }},
};

TEST(TemporaryFiles, APlantedLinkAtAnyTemporaryNameIsNeverWrittenThrough) {
  for (const Writer& w : kWriters) {
    TempDir d;
    d.write("HAUS.KTO", "alt\r\n");
    d.write("FREMD.KTO", "fremde Datei\r\n");
    // Links at the names this process would try, and at the old fixed names.
    for (int attempt = 0; attempt < 3; ++attempt)
      std::filesystem::create_symlink(d.file("FREMD.KTO"),
                                      d.file(temporaryNameFor("HAUS.KTO", attempt)));
    std::filesystem::create_symlink(d.file("FREMD.KTO"), d.file("HAUS.$$$"));
    std::filesystem::create_symlink(d.file("FREMD.KTO"), d.file("KSD$$$.$$$"));
    w.write(d, "neu\r\n");
    EXPECT_EQ(d.read("FREMD.KTO"), "fremde Datei\r\n") << w.name;
    EXPECT_FALSE(isLink(d.file("HAUS.KTO"))) << w.name;
    EXPECT_EQ(d.read("HAUS.KTO"), "neu\r\n") << w.name;
  }
}

// The journal's steps are appended to NAME.JRN itself: a link planted there
// while the session runs is neither appended to nor cut back; the journal
// is written whole again in its place and loses no booking.
TEST(TemporaryFiles, AJournalStepIsNeverAppendedThroughAPlantedLink) {
  test::ProgramSession p;
  RunState s = test::largestState(3);
  for (Account& a : s.accounts) a.lastSlot = 300;
  p.dir().write("HAUS.KTO", test::fileBytes(s, false));
  p.dir().write("FREMD.TXT", "fremde Datei\r\n");
  auto booking = [](const char* text) {
    return std::string(" \"5\" ENTER ENTER ENTER ENTER \"") + text + "\" ENTER ENTER";
  };
  const std::string untilFirst = "ENTER ENTER ENTER" + booking("Erste");
  p.setKeys(untilFirst + booking("Zweite") + " ENTER");
  // The first booking's key wait writes the journal whole; the next one appends.
  p.headless().atKey(parseKeyScript(untilFirst).size(), [&] {
    ASSERT_TRUE(p.dir().exists("HAUS.JRN"));
    std::filesystem::remove(p.dir().file("HAUS.JRN"));
    std::filesystem::create_symlink(p.dir().file("FREMD.TXT"), p.dir().file("HAUS.JRN"));
  });
  p.run();
  EXPECT_EQ(p.dir().read("FREMD.TXT"), "fremde Datei\r\n");
  EXPECT_FALSE(isLink(p.dir().file("HAUS.JRN")));
  const std::string journal = p.dir().read("HAUS.JRN");
  EXPECT_NE(journal.find("Erste"), std::string::npos);
  EXPECT_NE(journal.find("Zweite"), std::string::npos);
}

TEST(TemporaryFiles, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  for (const Writer& w : kWriters) {
    for (unsigned mode : {0600u, 0640u, 0664u}) {
      TempDir d;
      d.write("HAUS.KTO", "alt\r\n");
      ::chmod(d.file("HAUS.KTO").c_str(), mode);
      w.write(d, "neu\r\n");
      EXPECT_EQ(modeOf(d.file("HAUS.KTO")), mode) << w.name;
      if (d.exists("HAUS.OLD")) {
        EXPECT_EQ(modeOf(d.file("HAUS.OLD")), mode) << w.name;
      }
    }
    TempDir d;
    const mode_t before = ::umask(027);
    w.write(d, "neu\r\n");
    ::umask(before);
    EXPECT_EQ(modeOf(d.file("HAUS.KTO")), 0640u) << w.name;
  }
}

TEST(TemporaryFiles, ALimitNarrowsTheKeptPermissions) {
  TempDir d;
  d.write("HAUS.KTO", "datei\r\n");
  ::chmod(d.file("HAUS.KTO").c_str(), 0664);
  HostDosFiles files(d.path());
  writeFileAtomically(files, "C:\\HAUS.JRN", "journal\r\n", FileMode{"C:\\HAUS.KTO", 0600});
  EXPECT_EQ(modeOf(d.file("HAUS.JRN")), 0600u);
  writeFileAtomically(files, "C:\\HAUS.JRN", "journal\r\n", FileMode{"C:\\HAUS.KTO"});
  EXPECT_EQ(modeOf(d.file("HAUS.JRN")), 0664u);
}

// Two processes write files of their own in one folder as fast as they can;
// with a shared temporary name one of them would now and then put the
// other's bytes in place.
TEST(TemporaryFiles, TwoProcessesWritingInOneFolderNeverSwapTheirFiles) {
  TempDir d;
  constexpr int kWrites = 400;
  const std::string a(20000, 'A'), b(20000, 'B');
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HostDosFiles files(d.path());
    int wrong = 0;
    for (int i = 0; i < kWrites; ++i) {
      writeFileAtomically(files, "C:\\A.JRN", a);
      if (files.readFile("C:\\A.JRN") != a) ++wrong;
    }
    _exit(wrong == 0 ? 0 : 1);
  }
  HostDosFiles files(d.path());
  int wrong = 0;
  for (int i = 0; i < kWrites; ++i) {
    writeFileAtomically(files, "C:\\B.JRN", b);
    if (files.readFile("C:\\B.JRN") != b) ++wrong;
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process saw a swap";
  EXPECT_EQ(d.read("A.JRN"), a);
  EXPECT_EQ(d.read("B.JRN"), b);
  EXPECT_TRUE(d.namesEndingIn(".$$$").empty());
}

}  // namespace
}  // namespace ksd
