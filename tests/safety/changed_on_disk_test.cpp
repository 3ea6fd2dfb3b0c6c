// The file on disk changes under a running session: a save never replaces
// what another program wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "testkit/platform/differences.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

constexpr const char* kStart = "020.03.95@` C:\\";
// From the main menu: books 12,50 in account 1 and goes back.
constexpr const char* kBookOne =
    " ENTER ENTER \"12,50\" ENTER ENTER ENTER ENTER \"Neu\" ENTER ENTER ENTER ESC";
const char* const kChangedBox = "Datei wurde inzwischen geändert";

// The same variant gives the same bytes again, which the comparisons below rely on; another
// variant is another complete version. With lastSlot at 300 the accounts have room for the booking
// of kBookOne.
std::string hausBytes(int variant = 0) {
  RunState s = test::largestState(3, variant);
  for (Account& a : s.accounts) a.lastSlot = 300;
  return test::fileBytes(s, false);
}

TEST(ChangedOnDisk, ASaveNeverReplacesAFileChangedSinceItWasOpened) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> outside;  // the file's new bytes
  } cases[] = {
      {"another version", [](const std::string&) { return hausBytes(1); }},
      {"one byte changed",
       [](const std::string& b) {
         std::string c = b;
         // Flips the lowest bit of the middle byte. The length stays the same, so comparing sizes
         // would not notice the change.
         c[c.size() / 2] ^= 1;
         return c;
       }},
      {"cut short", [](const std::string& b) { return b.substr(0, b.size() - 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSession p;
    const std::string original = hausBytes();
    const std::string outside = c.outside(original);
    p.dir().write("HAUS.KTO", original);
    // Open, book, F9 and ENTER: the box; a key, then the save under a new name.
    p.setKeys(std::string("ENTER") + kBookOne + " F9 ENTER ENTER n \"HAUS2\" ENTER");
    // Runs after the first key: HAUS.KTO is open by then, while the booking and the save are still
    // to come, so the save meets other bytes than were loaded.
    p.headless().atKey(1, [&] { p.dir().write("HAUS.KTO", outside); });
    p.run(kStart);
    EXPECT_TRUE(p.shown(kChangedBox, 10));
    EXPECT_TRUE(p.shown("HAUS.KTO wird nicht ersetzt", 12));
    EXPECT_EQ(test::byteDifference(p.dir().read("HAUS.KTO"), outside), "");
    // The refusal has to come before the backup is made; a HAUS.OLD here would mean the save had
    // begun.
    EXPECT_FALSE(p.dir().exists("HAUS.OLD"));
    ASSERT_TRUE(p.dir().exists("HAUS2.KTO"));
    EXPECT_NE(p.dir().read("HAUS2.KTO").find("\"Neu\""), std::string::npos);
  }
}

TEST(ChangedOnDisk, ANewFileCreatedMeanwhileByAnotherIsNotReplaced) {
  ProgramSession p("ENTER \"neu\" ENTER ENTER ENTER \"Giro\" ENTER ESC F9 ENTER ENTER ESC");
  // Before the decimals are asked: the name is taken by then.
  p.headless().atKey(5, [&] { p.dir().write("NEU.KTO", hausBytes()); });
  p.run(kStart);
  EXPECT_TRUE(p.shown(kChangedBox, 10));
  EXPECT_EQ(test::byteDifference(p.dir().read("NEU.KTO"), hausBytes()), "");
}

// A new file given the name of an existing one replaces it at the first
// save, keeping the old one as .OLD and as a dated backup; a change after the
// name was taken is still protected.
TEST(ChangedOnDisk, ANewFileNamedLikeAnExistingOneReplacesItUnlessItChangedSince) {
  for (bool changedAfterNaming : {false, true}) {
    SCOPED_TRACE(changedAfterNaming);
    ProgramSession p("UP ENTER \"haus\" ENTER ENTER ENTER \"Giro\" ENTER ESC F9 ENTER ENTER ESC");
    p.dir().write("HAUS.KTO", hausBytes());
    if (changedAfterNaming) p.headless().atKey(7, [&] { p.dir().write("HAUS.KTO", hausBytes(1)); });
    p.run(kStart);
    EXPECT_EQ(p.shown(kChangedBox, 10), changedAfterNaming);
    if (changedAfterNaming) {
      EXPECT_EQ(test::byteDifference(p.dir().read("HAUS.KTO"), hausBytes(1)), "");
      continue;
    }
    EXPECT_NE(p.dir().read("HAUS.KTO").find("Giro"), std::string::npos);
    EXPECT_EQ(test::byteDifference(p.dir().read("HAUS.OLD"), hausBytes()), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.dir().file("backup")), {}), 1);
  }
}

TEST(ChangedOnDisk, AnUnchangedOrVanishedFileIsSavedAsUsual) {
  for (bool remove : {false, true}) {
    ProgramSession p;
    p.dir().write("HAUS.KTO", hausBytes());
    p.setKeys(std::string("ENTER") + kBookOne + " F9 ENTER");
    // Identical bytes written again must not count as a change, and a file that is gone leaves
    // nothing to protect.
    p.headless().atKey(1, [&] {
      if (remove)
        std::remove(p.dir().file("HAUS.KTO").c_str());
      else
        p.dir().write("HAUS.KTO", hausBytes());  // the same bytes again
    });
    p.run(kStart);
    EXPECT_FALSE(p.shown(kChangedBox, 10)) << remove;
    EXPECT_NE(p.dir().read("HAUS.KTO").find("\"Neu\""), std::string::npos) << remove;
  }
}

}  // namespace
}  // namespace ksd
