// Whole runs of the program on bad input: damaged account files, damaged
// settings, impossible typed values and keys that mean nothing. Each must end
// in a message of the program's own, with nothing on disk changed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "store/session_journal.hpp"
#include "testkit/platform/differences.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

constexpr const char* kStart = "020.03.95@` C:\\";

// A small sound file: two accounts, a standing order, bookings, key texts.
std::string soundFile(bool coded = false) {
  // The largest state is cut down rather than built up: index 1 as the last account leaves two,
  // and lastSlot 53 leaves three bookings in each, slots 51 to 53.
  RunState s = test::largestState(3);
  s.lastAccountIndex = 1;
  for (Account& a : s.accounts) a.lastSlot = 53;
  s.account(0).standingCount = 1;
  return test::fileBytes(s, coded);
}

// Every line keeps its CR LF, so joining the parts gives the input back byte for byte. A last line
// without CR LF is kept as it stands, and empty input gives no lines: "a\r\nb" becomes "a\r\n" and
// "b".
std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    // The test for npos has to come before the addition: npos + 2 wraps round to 1, and the loop
    // would not reach the end.
    end = end == std::string::npos ? bytes.size() : end + 2;
    lines.push_back(bytes.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Counts lines from 0 and adds the CR LF itself, so callers pass the bare text. The index is not
// checked and must lie within the file.
std::string replaceLine(const std::string& bytes, size_t index, const std::string& line) {
  std::vector<std::string> lines = fileLines(bytes);
  lines[index] = line + "\r\n";
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

struct DamagedFile {
  std::string what;
  std::string bytes;
};

std::vector<DamagedFile> damagedFiles() {
  const std::string good = soundFile();
  std::vector<DamagedFile> files = {
      {"accounts beyond the tables", replaceLine(good, 0, "\"19.03.95*\",12,0")},
      {"negative account count", replaceLine(good, 0, "\"19.03.95*\",-1,0")},
      {"lastSlot beyond 16 bits", replaceLine(good, 2, "\"Konto 1\",\" 100\",40000,1")},
      {"lastSlot inside the standing list", replaceLine(good, 2, "\"Konto 1\",\" 100\",49,1")},
      {"standing count 60", replaceLine(good, 2, "\"Konto 1\",\" 100\",53,60")},
      {"lastSlot not a number", replaceLine(good, 2, "\"Konto 1\",\" 100\",5x,1")},
      {"amount not a number", replaceLine(good, 5, "\"01.01.80\",\"Buchung\",\"L\",12a")},
      {"amount beyond 32 bits", replaceLine(good, 5, "\"01.01.80\",\"Buchung\",\"L\",99999999999")},
      {"overlong name", replaceLine(good, 2, "\"" + std::string(5000, 'N') + "\",\" 100\",53,1")},
      {"overlong text",
       replaceLine(good, 5, "\"01.01.80\",\"" + std::string(100000, 't') + "\",\"L\",1")},
      {"a quote left open", replaceLine(good, 5, "\"01.01.80\",\"Buchung,\"L\",1")},
      {"five items", replaceLine(good, 5, "\"01.01.80\",\"B\",\"L\",1,2")},
      {"bytes 0 and 26 in a line",
       replaceLine(good, 5, std::string("\"01.01.80\",\"B\0\x1a\",\"L\",1", 23))},
      {"empty", ""},
      {"only CR LF", "\r\n\r\n"},
  };
  // A coded file whose check value no password gives.
  std::string coded = soundFile(true);
  // The check value follows the header's second comma. In "19.03.95*",1,0 the commas are at 11 and
  // 13 and the CR at 15, so 15 - 13 - 1 = 1 character is replaced.
  const size_t comma = coded.find(',', coded.find(',') + 1);
  coded.replace(comma + 1, coded.find("\r\n") - comma - 1, "12345");
  files.push_back({"coded with a wrong check value", coded});
  // A fixed seed gives the same bytes in each run, so a failure named by its number can be
  // repeated.
  std::mt19937 random(20250322);
  for (int i = 0; i < 12; ++i) {
    std::string noise(64 + random() % 4000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The header with its CR LF is exactly 17 bytes long, so it overwrites the start of the noise
    // without changing the length. Every second file gets it.
    if (i % 2) noise.replace(0, 17, "\"19.03.95*\",1,0\r\n");  // past the header
    files.push_back({"random bytes " + std::to_string(i), noise});
  }
  return files;
}

// Opens HAUS.KTO and answers whatever comes: messages, three wrong
// passwords, then the keys end. Nothing may change on disk.
void expectRefusedWithoutChange(const std::string& what, const std::string& bytes,
                                bool mustBeRefused) {
  // With mustBeRefused false, only the unchanged folder is checked, since a shortened file may
  // still be readable.
  SCOPED_TRACE(what);
  ProgramSession p("ENTER ENTER \"FALSCH1\" ENTER \"FALSCH2\" ENTER \"FALSCH3\" ENTER ENTER ENTER");
  p.dir().write("HAUS.KTO", bytes);
  // Taken after HAUS.KTO is written, so the damaged file itself is part of the comparison.
  const auto before = test::folderContents(p.dir());
  p.run(kStart, 3);
  EXPECT_EQ(test::folderDifference(test::folderContents(p.dir()), before), "");
  if (!mustBeRefused) return;
  // One of the texts on one of the rows is enough, because the kind of damage decides which
  // message appears and where.
  bool told = false;
  for (int row : {11, 12, 13, 25})
    for (const char* text : {"Datei beschädigt !!", "3 x falsches K E N N W O R T", "Konten"})
      told = told || p.shown(text, row);
  EXPECT_TRUE(told) << "no message; last row 25: " << p.shownRow(25);
}

TEST(BadInput, DamagedAccountFilesAreRefusedAndLeftAsTheyAre) {
  for (const DamagedFile& f : damagedFiles()) expectRefusedWithoutChange(f.what, f.bytes, true);
}

TEST(BadInput, AFileCutAfterAnyLineNeverCrashesAndIsNeverChanged) {
  const std::string good = soundFile();
  const std::vector<std::string> lines = fileLines(good);
  std::string cut;
  // Stops one line early, so the complete file is never tried and lines[i + 1] exists for the
  // second cut. Three lines give cuts after 1, inside 2, after 2 and inside 3.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    cut += lines[i];
    expectRefusedWithoutChange("cut after line " + std::to_string(i + 1), cut, false);
    // And in the middle of the next line.
    expectRefusedWithoutChange("cut inside line " + std::to_string(i + 2),
                               cut + lines[i + 1].substr(0, lines[i + 1].size() / 2), false);
  }
}

TEST(BadInput, DamagedSettingsEndTheRunWithAHintAndChangeNothing) {
  // Both settings files start out sound, and each case damages just one of them, so a failure
  // points to that file.
  const std::string handOver = handOverBytes(standardHandOver(3, test::kTestCodingText));
  const std::string profile = plainPrinterProfileBytes();
  std::mt19937 random(7);
  std::string noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const struct {
    const char* what;
    std::string handOver, profile;
  } cases[] = {
      {"hand-over empty", "", profile},
      {"hand-over cut in half", handOver.substr(0, handOver.size() / 2), profile},
      {"hand-over noise", noise, profile},
      {"hand-over with an overlong line", std::string(70000, '7') + "\r\n" + handOver, profile},
      {"profile empty", handOver, ""},
      {"profile cut in half", handOver, profile.substr(0, profile.size() / 2)},
      {"profile noise", handOver, noise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSession p("ENTER ENTER ENTER ESC ESC");
    p.dir().write("KSD.TMP", c.handOver);
    p.dir().write("KSD-PRT.INI", c.profile);
    p.dir().write("HAUS.KTO", soundFile());
    const auto before = test::folderContents(p.dir());
    RunOutcome end = p.run(kStart, 3);
    EXPECT_EQ(test::folderDifference(test::folderContents(p.dir()), before), "");
    // A run that ends normally or is still waiting when the keys run out is accepted too; for it,
    // only the unchanged folder counts.
    if (p.ended && end.exitStatus != 0) {
      EXPECT_NE(end.message.find("--reset-settings"), std::string::npos);
      // A file beyond the settings' size bound is not read at all.
      const bool tooLarge = c.handOver.size() > kSettingsFileBytes;
      EXPECT_TRUE(p.shown(tooLarge ? "Die Datei ist zu groß:  KSD.TMP" : "FEHLER  Nr.", 25))
          << p.shownRow(25);
    }
  }
}

// Takes only dd.mm.yy. February has 29 days in the table and the last line sorts out the leap
// years: 29.02.95 fails as 95 % 4 is 3, 29.02.96 passes.
bool calendarDate(const std::string& d) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.size() != 8 || d[2] != '.' || d[5] != '.') return false;
  const int day = std::stoi(d.substr(0, 2)), month = std::stoi(d.substr(3, 2));
  const int year = std::stoi(d.substr(6, 2));
  // The month is tested before it serves as an index: 15.13.95 would otherwise read days[12], past
  // the end.
  if (month < 1 || month > 12 || day < 1 || day > days[month - 1]) return false;
  return month != 2 || day < 29 || year % 4 == 0;
}

// Typed values the fields must refuse: whatever the session reached, no
// impossible date and no amount beyond the file's field is in the tables.
TEST(BadInput, ImpossibleTypedDatesAndAmountsNeverReachTheTables) {
  const char* dates[] = {"31.02.95", "29.02.95", "32.01.95", "00.01.95", "15.13.95",
                         "1.1.95",   "01.01.49", "abcdef",   "999999",   "31.04"};
  // With two decimals 21474837,00 is 2147483700, just above the 32-bit limit of 2147483647.
  const char* amounts[] = {"99999999999", "21474837,00", "--5", "1e5", "12..5", "5-", "1,2,3"};
  std::vector<std::string> scripts;
  for (const char* d : dates)
    scripts.push_back(std::string("\"1\" ENTER \"") + d +
                      "\" ENTER ENTER ENTER ENTER \"x\" ENTER ENTER");
  // The amount is typed first, so here the bad value opens the script, while the date scripts put
  // a valid 1 before theirs.
  for (const char* a : amounts)
    scripts.push_back(std::string("\"") + a + "\" ENTER ENTER ENTER ENTER ENTER \"x\" ENTER ENTER");
  for (const std::string& typed : scripts) {
    SCOPED_TRACE(typed);
    ProgramSession p("ENTER ENTER ENTER " + typed);
    p.dir().write("HAUS.KTO", soundFile());
    p.run(kStart, 3);
    if (!p.dir().exists("HAUS.JRN")) continue;  // nothing was booked
    const std::string journal = p.dir().read("HAUS.JRN");
    // The scripts never save, so the tables are rebuilt from the account file held in the journal.
    // What s held before only provides a state to load into.
    auto content = parseJournal(journal);
    ASSERT_TRUE(content);
    RunState s = test::largestState(3);
    ASSERT_TRUE(replayJournal(content->accountFile, s, nullptr).loaded());
    for (int i = 0; i <= s.lastAccountIndex; ++i)
      for (int slot = 51; slot <= s.account(i).lastSlot; ++slot) {
        // Bookings start at slot 51, so the sound ones already in the file are checked along with
        // whatever was typed.
        const EntrySlot& e = s.account(i).slot(slot);
        EXPECT_TRUE(calendarDate(e.date)) << e.date;
        EXPECT_LE(e.amount, INT32_MAX);
        EXPECT_GE(e.amount, INT32_MIN);
      }
  }
}

// Keys that mean nothing on the file selection and in the main menu: the
// program stays where it is, and the file stays as it was.
TEST(BadInput, KeysWithNoMeaningChangeNothing) {
  // ENTER, ESC and F9 are left out of the pool because they do act on these screens.
  const char* pool[] = {"TAB",   "INS",   "DEL",   "HOME",  "END",   "PGUP",  "PGDN",
                        "LEFT",  "RIGHT", "BKSP",  "F1",    "F3",    "F4",    "F6",
                        "F7",    "F10",   "ALT+1", "ALT+5", "ALT+0", "\"q\"", "\"§\"",
                        "\"~\"", "\" \"", "\"7\"", "\"ü\""};
  std::mt19937 random(42);
  for (int round = 0; round < 4; ++round) {
    std::string noise;
    // Each key brings its own leading space, so the noise can be appended directly to the fixed
    // keys below.
    for (int i = 0; i < 120; ++i) noise += std::string(" ") + pool[random() % std::size(pool)];
    // On the file selection ALT+digit, F4 and F10 have a meaning.
    std::string selectionNoise = noise;
    // INS contains none of the names searched for, so each replacement leaves one match fewer and
    // the loop ends. The number of keys stays the same.
    for (const char* meaningful : {"ALT+1", "ALT+5", "ALT+0", "F4", "F10"})
      for (size_t at; (at = selectionNoise.find(meaningful)) != std::string::npos;)
        selectionNoise.replace(at, std::string(meaningful).size(), "INS");
    // In the main menu F7 opens the overview by key.
    for (size_t at; (at = noise.find("F7")) != std::string::npos;) noise.replace(at, 2, "INS");
    // DOWN UP moves the selection and brings it back, so ENTER opens HAUS.KTO after the first
    // noise. The selection's copy was made before F7 was replaced and still contains it.
    ProgramSession p("DOWN UP" + selectionNoise + " ENTER" + noise);
    p.dir().write("HAUS.KTO", soundFile());
    const auto before = test::folderContents(p.dir());
    p.run(kStart, 3);
    EXPECT_EQ(test::folderDifference(test::folderContents(p.dir()), before), "")
        << "round " << round;
    // An unchanged folder alone would also fit a run that never opened the file; the account's
    // name on row 8 shows that it did.
    EXPECT_NE(p.shownRow(8).find("Konto 1"), std::string::npos) << p.shownRow(8);
  }
}

}  // namespace
}  // namespace ksd
