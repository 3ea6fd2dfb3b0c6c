// Every file the program reads has a size bound, checked before anything is
// read: the built program against files of many gigabytes (sparse, so that
// they cost no disk), each refused by name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_child.hpp"
#include "testkit/platform/temp_dir.hpp"

#ifdef KSD_PROGRAM
namespace ksd {
namespace {

using test::TempDir;

constexpr off_t kGigabytes = 1ll << 30;

void makeHuge(const TempDir& dir, const std::string& name, off_t size) {
  dir.write(name, "");
  ASSERT_EQ(::truncate(dir.file(name).c_str(), size), 0);
}

struct Ran {
  int status;
  std::string err, screens;
};

Ran runIn(const TempDir& main, const std::vector<std::string>& args) {
  const pid_t pid = test::start(args, main.file("err"));
  const int status = test::finish(pid);
  return {status, test::readAll(main.file("err")), test::readAll(main.file("screens.jsonl"))};
}

const std::string kStatement = std::string(KSD_SOURCE_DIR) + "/tests/import/data/camt053_v02.xml";

TEST(SizeBounds, AnImportRefusesAHugeStatementOrRulesFileByName) {
  for (const char* huge : {"auszug.xml", "rules"}) {
    TempDir main;
    main.write("HAUS.KTO", test::readAll(std::string(KSD_TEST_DATA) + "/PLAIN.KTO"));
    main.write("rules", "");
    makeHuge(main, huge, 3 * kGigabytes);
    const std::string statement = std::string(huge) == "rules" ? kStatement : main.file(huge);
    const Ran ran = runIn(main, {"import", main.file("HAUS.KTO"), "--account", "1", "--yes",
                                 "--rules", main.file("rules"), statement});
    EXPECT_EQ(ran.status, 2) << huge << ": " << ran.err;
    EXPECT_NE(ran.err.find(main.file(huge) + " ist größer als"), std::string::npos) << ran.err;
  }
}

TEST(SizeBounds, ASessionNamesAHugeProfileKeepsAsideAHugeJournalAndReplacesAHugeHandOver) {
  const struct {
    const char* name;
    off_t size;
    const char* shown;
  } cases[] = {
      {"KSD-PRT.INI", 9 * kGigabytes, "Die Datei ist zu groß:  KSD-PRT.INI"},
      {"HAUS.JRN", 3 * kGigabytes, "Journal zu groß - als HAUS.JRO behalten"},
      {"KSD.TMP", 6 * kGigabytes, "H   A   U   P   T   M   E   N   U   E"},
  };
  for (const auto& c : cases) {
    TempDir main;
    main.write("HAUS.KTO", test::readAll(std::string(KSD_TEST_DATA) + "/PLAIN.KTO"));
    // The first run writes the standard settings, which a case then replaces.
    runIn(main, {"--headless", "--today=20.03.95", "--main-dir=" + main.path(), "--keys=F10"});
    makeHuge(main, c.name, c.size);
    const Ran ran =
        runIn(main, {"--headless", "--today=20.03.95", "--main-dir=" + main.path(),
                     "--keys=ENTER ENTER ENTER", "--screens=" + main.file("screens.jsonl")});
    EXPECT_NE(ran.screens.find(c.shown), std::string::npos) << c.name << ": " << ran.err;
  }
}

// KSD.TMP is the program's own: a link in its place is replaced, and what it
// points to is neither read nor written.
TEST(SizeBounds, ALinkedHandOverIsReplacedAndItsTargetLeftAlone) {
  TempDir main, elsewhere;
  main.write("HAUS.KTO", test::readAll(std::string(KSD_TEST_DATA) + "/PLAIN.KTO"));
  elsewhere.write("target", "not a hand-over file");
  ::symlink(elsewhere.file("target").c_str(), main.file("KSD.TMP").c_str());
  const Ran ran = runIn(main, {"--headless", "--today=20.03.95", "--main-dir=" + main.path(),
                               "--keys=ENTER", "--screens=" + main.file("screens.jsonl")});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.screens.find("H   A   U   P   T   M   E   N   U   E"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::lstat(main.file("KSD.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(elsewhere.read("target"), "not a hand-over file");
}

}  // namespace
}  // namespace ksd
#endif
