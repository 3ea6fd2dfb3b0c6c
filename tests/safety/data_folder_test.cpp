// What the data folder itself can be: names the program cannot open, a
// folder it cannot write. The built program says so at the opening and
// never ends on it.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>

#include "program_child.hpp"
#include "testkit/platform/temp_dir.hpp"

#ifdef KSD_PROGRAM
namespace ksd {
namespace {

using test::TempDir;

const std::string kFixture = std::string(KSD_TEST_DATA) + "/PLAIN.KTO";

// Runs the built program headless over dataDir until it ends and returns its recorded screens; the
// exit status comes back through status. The screens and the error output go to main, so a data
// folder that cannot be written does not hinder the recording.
std::string session(const TempDir& main, const std::string& dataDir, const std::string& keys,
                    int& status) {
  const pid_t pid =
      test::start({"--headless", "--today=20.03.95", "--main-dir=" + main.path(),
                   "--data-dir=" + dataDir, "--keys=" + keys, "--screens=" + main.file("s.jsonl")},
                  main.file("err"));
  status = test::finish(pid);
  return test::readAll(main.file("s.jsonl"));
}

TEST(DataFolder, NamesWithControlCharactersAreNotListedAndNothingEnds) {
  TempDir main, data;
  data.write("HAUS.KTO", test::readAll(kFixture));
  // The first name is split into two literals because a hex escape takes every hex digit that
  // follows: "\x01B" would be read as one character, not as 0x01 and B.
  for (const char* odd : {"A\x01"
                          "B.KTO",
                          "ZEILE\nUMBRUCH.KTO", "\x1b[2J.KTO", "DEL\x7f.KTO"})
    data.write(odd, test::readAll(kFixture));
  int status = -1;
  // Down through every entry, then the last one opened.
  const std::string screens = session(main, data.path(), "DOWN DOWN DOWN DOWN ENTER", status);
  EXPECT_EQ(status, 0) << test::readAll(main.file("err"));
  EXPECT_NE(screens.find("HAUS    .KTO"), std::string::npos);
  // UMBRUCH is the part after the line feed, so it would be found even if the name were broken
  // over two rows.
  EXPECT_EQ(screens.find("UMBRUCH"), std::string::npos);
  EXPECT_EQ(screens.find("FEHLER"), std::string::npos);
}

TEST(DataFolder, AReadOnlyDataFolderIsSaidAtTheOpeningAndOpensAsAPreview) {
  TempDir main, mountPoint;
  if (::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string original = test::readAll(kFixture);
  {
    // The file goes in while the mount is still writable, and it is closed before the remount,
    // since a file open for writing makes a read-only remount fail.
    FILE* f = std::fopen((mountPoint.path() + "/HAUS.KTO").c_str(), "wb");
    std::fwrite(original.data(), 1, original.size(), f);
    std::fclose(f);
  }
  ASSERT_EQ(::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
            0);
  int status = -1;
  const std::string screens = session(main, mountPoint.path(), "ENTER ENTER F9 ENTER", status);
  ::umount2(mountPoint.path().c_str(), MNT_DETACH);
  EXPECT_EQ(status, 0);
  EXPECT_NE(screens.find("HAUS.LCK Ordner schreibgeschützt"), std::string::npos);
  EXPECT_NE(screens.find("H   A   U   P   T   M   E   N   U   E"), std::string::npos);
  // Without a writable folder the preview tries no journal, and F9 leaves without asking for a
  // save.
  EXPECT_EQ(screens.find("Journal nicht geschrieben"), std::string::npos);
  EXPECT_EQ(screens.find("Aktuelle Kontodatei sichern"), std::string::npos);
}

}  // namespace
}  // namespace ksd
#endif
