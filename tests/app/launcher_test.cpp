/*
 * Starts the launcher headless in a temporary main directory and checks its exit status, its
 * messages and the files it leaves there. launchIn builds the command line and catches the error
 * output, while a FaultyDosFiles object counts file operations and can make a chosen one fail. The
 * cases cover the launcher's own files and a key script that cannot be read.
 */
#include "app/launcher.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;

struct Launched {
  int status = 0;
  std::string err;
};

// A headless start in `dir` whose key script ends at once, the launcher's
// own files read and written through `files`.
Launched launchIn(const test::TempDir& dir, DosFiles& files, std::vector<std::string> more = {}) {
  std::vector<std::string> words = {"kassando", "--headless", "--main-dir",
                                    dir.path(), "--today",    "20.03.26"};
  words.insert(words.end(), more.begin(), more.end());
  // argv points into the strings of `words`, so it is filled after the last insertion; a later one
  // could move the strings and leave the pointers dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  std::ostringstream err;
  // The messages go to std::cerr, which is turned to `err` for the launch. It has to be turned
  // back before `err` is destroyed at the end of the function.
  std::streambuf* const standardError = std::cerr.rdbuf(err.rdbuf());
  // The callback would start a terminal; a headless run must not reach it.
  const int status = launch(
      static_cast<int>(argv.size()), argv.data(),
      [](Platform&, const TerminalOptions&) { ADD_FAILURE(); }, files);
  std::cerr.rdbuf(standardError);
  return {status, err.str()};
}

TEST(Launcher, ReadsAndWritesItsOwnFilesThroughThePlatform) {
  test::TempDir fresh;
  FaultyDosFiles counted(hostPathFiles());
  ASSERT_EQ(launchIn(fresh, counted).status, 0);
  EXPECT_EQ(counted.calls(FaultyDosFiles::Op::Create), 2) << "KSD-PRT.INI and KSD.TMP";
  const std::string standard = fresh.read("KSD.TMP");

  // An unreadable KSD.TMP is replaced with the standard one, as a larger one
  // is; the run starts.
  test::TempDir dir;
  dir.write("KSD-PRT.INI", fresh.read("KSD-PRT.INI"));
  // Two bytes more than the standard content, so the comparison below shows that the file was
  // really replaced.
  dir.write("KSD.TMP", standard + "\r\n");
  FaultyDosFiles unreadable(hostPathFiles());
  unreadable.failAt(FaultyDosFiles::Op::Read, 1, err::kDeviceIo);
  const Launched read = launchIn(dir, unreadable);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(unreadable.calls(FaultyDosFiles::Op::Read), 1);
  EXPECT_EQ(dir.read("KSD.TMP"), standard);

  // One that cannot be written ends the start with the launcher's message.
  FaultyDosFiles full(hostPathFiles());
  // The standard KSD.TMP is in place by now, but a start with strong encryption still has to
  // create it. The failed create must leave the old content standing.
  full.failAt(FaultyDosFiles::Op::Create, 1, err::kDiskFull);
  const Launched write = launchIn(dir, full, {"--encryption", "strong"});
  EXPECT_EQ(write.status, 1);
  EXPECT_EQ(write.err, "kassando: " + dir.file("KSD.TMP") + " ist nicht schreibbar\n");
  EXPECT_EQ(dir.read("KSD.TMP"), standard);
}

TEST(Launcher, AKeyScriptThatCannotBeReadEndsTheStartWithItsMessage) {
  test::TempDir dir;
  dir.write("KEYS.TXT", "ESC\n");
  // The first round has a script whose read fails, the second names a file that does not exist.
  // Both end in the same message after one attempt to read.
  for (bool failing : {true, false}) {
    const std::string keys = dir.file(failing ? "KEYS.TXT" : "NONE.TXT");
    FaultyDosFiles files(hostPathFiles());
    if (failing) files.failAt(FaultyDosFiles::Op::Read, 1, err::kDeviceIo);
    const Launched r = launchIn(dir, files, {"--keys-file", keys});
    EXPECT_EQ(r.status, 1) << keys;
    EXPECT_EQ(r.err, "kassando: " + keys + " ist nicht lesbar (höchstens 16 MB)\n");
    EXPECT_EQ(files.calls(FaultyDosFiles::Op::Read), 1) << keys;
  }
}

}  // namespace
}  // namespace ksd
