/*
 * Checks the file layer that lets DOS paths reach files on the host. Drive letters lead to host
 * folders, names are found in whatever case they have there, and code page 437 names become UTF-8.
 * Failures arrive as RunError with a number. The later tests cover reading in pieces up to a limit
 * and writeFileAtomically, which must leave either the old file or the complete new one, and no
 * temporary file.
 */
#include "platform/dos_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

using test::TempDir;

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// The pattern has to cover the whole name, so "*.KTO" does not take "HAUS.KTO.OLD". "*" may stand
// for nothing, "?" stands for exactly one character.
TEST(MatchesPattern, DosWildcardsIgnoringCase) {
  const PatternCase cases[] = {
      {"*.KTO", "HAUS.KTO", true},
      {"*.KTO", "haus.kto", true},
      {"*.KTO", "Haus.Kto", true},
      {"*.KTO", "HAUS.OLD", false},
      {"*.KTO", "HAUS.KTO.OLD", false},
      {"*.KTO", ".KTO", true},
      {"*.PRT", "EPSON.PRT", true},
      {"H?US.KTO", "HAUS.KTO", true},
      {"H?US.KTO", "HUS.KTO", false},
      {"*", "", true},
      {"*A*B", "xxAyyB", true},
      {"*A*B", "xxAyyBz", false},
      {"KSD-PRT.INI", "ksd-prt.ini", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Gives each test a C: folder and a D: folder of its own, with host names in mixed case so that a
// lookup by exact spelling would fail.
class HostDosFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ::mkdir(main.file("daten").c_str(), 0755);
    main.write("daten/haus.kto", "HAUS");
    main.write("daten/Auto.KTO", "AUTO");
    main.write("daten/auto.old", "OLD");
    main.write("KSD.TMP", "TMP");
    other.write("X.TXT", "D-DRIVE");
  }
  TempDir main, other;
  // Built from the paths of main and other, so it must be declared after them: members are
  // initialized in the order of declaration.
  HostDosFiles files{main.path(), {{'D', other.path()}}};
};

TEST_F(HostDosFilesTest, DrivesAndNamesMapIgnoringCase) {
  EXPECT_EQ(files.readFile("C:\\DATEN\\HAUS.KTO"), "HAUS");
  EXPECT_EQ(files.readFile("c:\\Daten\\auto.kto"), "AUTO");
  EXPECT_EQ(files.readFile("\\DATEN\\HAUS.KTO"), "HAUS");  // the root of C:
  EXPECT_EQ(files.readFile("ksd.tmp"), "TMP");             // the current directory
  EXPECT_EQ(files.readFile("d:x.txt"), "D-DRIVE");
  EXPECT_EQ(files.readFile(main.file("daten/haus.kto")), "HAUS");  // a host path
  // The folder takes the spelling it has on the host; a file that does not exist yet keeps the
  // name as given.
  EXPECT_EQ(files.hostPath("C:\\DATEN\\NEU.KTO"), main.file("daten") + "/NEU.KTO");
  EXPECT_TRUE(files.isDirectory("C:\\DATEN\\"));
  EXPECT_TRUE(files.exists("C:\\daten\\HAUS.kto"));
  EXPECT_FALSE(files.exists("C:\\DATEN"));  // a folder is not a file
}

TEST_F(HostDosFilesTest, FindFilesMatchesThePatternInTheFolder) {
  auto names = files.findFiles("C:\\DATEN\\*.KTO");
  // Sorted first, so the test does not depend on the order in which the folder is listed. Capitals
  // come before small letters, hence "Auto.KTO" in front.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Auto.KTO", "haus.kto"}));
  EXPECT_EQ(files.findFiles("*.TMP"), (std::vector<std::string>{"KSD.TMP"}));
}

TEST_F(HostDosFilesTest, CodePageNamesAreUtf8OnTheHost) {
  auto out = files.create(cp("C:\\DATEN\\ÜBER.DAT"));
  out->write("X");
  out->close();
  EXPECT_EQ(main.read("daten/ÜBER.DAT"), "X");
  main.write("daten/Bär.KTO", "B");
  // These bytes are not valid UTF-8, so the name has no code page form, and findFiles leaves it
  // out instead of failing.
  main.write("daten/\xff\xfe.KTO", "not a name the program can type");
  auto names = files.findFiles("C:\\DATEN\\*.KTO");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Auto.KTO", cp("Bär.KTO"), "haus.kto"}));
  EXPECT_EQ(files.readFile(cp("C:\\DATEN\\Bär.KTO")), "B");
}

TEST_F(HostDosFilesTest, FailuresCarryTheClassicNumbers) {
  // Returns the number of the RunError, or 0 if the call throws nothing, so that a missing error
  // shows up as a wrong number.
  auto number = [&](auto&& call) {
    try {
      call();
    } catch (const RunError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number([&] { files.readFile("C:\\DATEN\\FEHLT.KTO"); }), err::kFileNotFound);
  // No folder is mapped to E:, which is a different error from a missing file or folder on a known
  // drive.
  EXPECT_EQ(number([&] { files.readFile("E:\\HAUS.KTO"); }), err::kDriveNotReady);
  EXPECT_EQ(number([&] { files.findFiles("C:\\FEHLT\\*.KTO"); }), err::kFileNotFound);
  EXPECT_EQ(number([&] { files.create("C:\\FEHLT\\NEU.KTO"); }), err::kFileNotFound);
}

// Read whole or in pieces, a file gives the same bytes and the same limit:
// one larger than a piece and as large as the limit, one byte beyond it.
TEST_F(HostDosFilesTest, AFileReadInPiecesIsTheFileReadWhole) {
  std::string bytes(200000, '\0');
  // The pattern repeats every 251 bytes, a prime, so pieces of a round size that were swapped or
  // sent twice would not fit together again.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  main.write("daten/gross.kto", bytes);
  const std::string path = "C:\\DATEN\\GROSS.KTO";
  std::string pieces;
  int count = 0;
  files.readFileInPieces(path, bytes.size(), [&](std::string_view piece) {
    pieces += piece;
    ++count;
  });
  EXPECT_EQ(pieces, bytes);
  // More than one piece shows that the file was really split.
  EXPECT_GT(count, 1);
  EXPECT_EQ(files.readFile(path, bytes.size()), bytes);
  // The limit is inclusive: 200000 bytes pass with a limit of 200000 and throw with 199999.
  EXPECT_THROW(files.readFile(path, bytes.size() - 1), FileTooLarge);
  EXPECT_THROW(files.readFileInPieces(path, bytes.size() - 1, [](std::string_view) {}),
               FileTooLarge);
  EXPECT_THROW(files.readFileInPieces("C:\\DATEN\\FEHLT.KTO", 10, [](std::string_view) {}),
               RunError);
}

// A file system whose writes fail after a number of bytes, as on a full disk.
class FullDisk : public HostDosFiles {
 public:
  using HostDosFiles::HostDosFiles;
  std::unique_ptr<OutputFile> createNew(const std::string& path, const FileMode& mode) override {
    struct Failing : OutputFile {
      std::unique_ptr<OutputFile> real;
      void write(std::string_view bytes) override {
        // Three bytes reach the disk before the error, so a partly written file exists that has to
        // be cleared away.
        real->write(bytes.substr(0, 3));
        throw RunError(err::kDiskFull, "write");
      }
      void sync() override { real->sync(); }
      void close() override { real->close(); }
    };
    auto out = std::make_unique<Failing>();
    out->real = HostDosFiles::createNew(path, mode);
    return out;
  }
};

TEST_F(HostDosFilesTest, AtomicWriteReplacesTheFileWhole) {
  writeFileAtomically(files, "C:\\DATEN\\HAUS.KTO", "NEU");
  EXPECT_EQ(main.read("daten/haus.kto"), "NEU");  // the existing name, not a second file
  // haus.kto, Auto.KTO and auto.old; a leftover temporary file or a second HAUS.KTO would make it
  // four.
  EXPECT_EQ(files.findFiles("C:\\DATEN\\*.*").size(), 3u);
}

TEST_F(HostDosFilesTest, AtomicWriteOnAFullDiskKeepsTheOldFile) {
  FullDisk full{main.path()};
  try {
    writeFileAtomically(full, "C:\\DATEN\\HAUS.KTO", "NEUER INHALT");
    // Without this, a write that reported no error would get past the check of the number.
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kDiskFull);
  }
  EXPECT_EQ(main.read("daten/haus.kto"), "HAUS");
  EXPECT_EQ(full.findFiles("C:\\DATEN\\*.*").size(), 3u) << "the temporary file is left";
}

// The launcher's and the printer's files are named by the host: no name
// of another case is taken for theirs, and UTF-8 stays UTF-8.
TEST(HostPathFiles, WriteTheNameTheyAreGiven) {
  TempDir dir;
  dir.write("haus.txt", "lower case");
  HostPathFiles files;
  // Both spellings must exist side by side afterwards, which needs a host file system that tells
  // upper from lower case.
  writeFileAtomically(files, dir.file("HAUS.TXT"), "upper case");
  writeFileAtomically(files, dir.file("Übersicht.pdf"), "umlaut", std::nullopt,
                      Durability::ForTheRun);
  EXPECT_EQ(dir.read("haus.txt"), "lower case");
  EXPECT_EQ(dir.read("HAUS.TXT"), "upper case");
  EXPECT_EQ(dir.read("Übersicht.pdf"), "umlaut");
  EXPECT_EQ(dir.namesEndingIn("").size(), 3u) << "no temporary file is left";
}

}  // namespace
}  // namespace ksd
