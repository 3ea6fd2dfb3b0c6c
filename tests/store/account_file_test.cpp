/*
 * Checks that account files and the tables in RunState convert into each other without silent
 * errors. Reader tests load fixture files, or copies that are cut, flipped or altered, and look at
 * the outcome and the filled accounts. Writer tests build a state by hand, turn it into bytes
 * through formatted and read these back into a second state. The expected positions follow one
 * slot scheme: standing entries from slot 1, the carry forward in slot 50, bookings from slot 51.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "testkit/model/run_states.hpp"
#include "testkit/platform/test_data.hpp"

namespace ksd {
namespace {

using test::emptyState;
using test::fixture;

// An empty password yields no key, and the null pointer then selects the plain layout. ASSERT
// cannot be used in a function that returns a value, so a refused write is noted with EXPECT and
// gives an empty string.
std::string formatted(const RunState& s, const std::string& password = {}) {
  auto key = buildCodingKey(password, s.codingText, s.workingDate);
  FormattedFile file = formatAccountFile(s, s.workingDate, key ? &*key : nullptr);
  EXPECT_TRUE(file.written());
  return file.written() ? std::move(file).bytes() : std::string();
}

// Changes the first occurrence only, so `from` must be chosen to hit the wanted place first. If it
// is missing, replace throws std::out_of_range for npos and the test does not run on with
// unchanged bytes.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(AccountFileRoundTrip, LoadThenSaveGivesTheSameBytes) {
  struct Case {
    const char* file;
    const char* password;
  } cases[] = {{"PLAIN.KTO", ""}, {"CODED.KTO", "HAUS"}};
  for (auto c : cases) {
    RunState s = emptyState();
    std::string bytes = fixture(c.file);
    ASSERT_TRUE(readAccountFile(bytes, s, c.password).loaded()) << c.file;
    EXPECT_EQ(formatted(s, c.password), bytes) << c.file;
  }
}

TEST(AccountFileReader, FillsTheTablesOfAPlainFile) {
  RunState s = emptyState();
  ASSERT_TRUE(readAccountFile(fixture("PLAIN.KTO"), s).loaded());
  EXPECT_EQ(s.lastAccessDate, "20.03.95");
  EXPECT_EQ(s.lastAccountIndex, 1);
  EXPECT_EQ(s.amountScale, 100);
  const Account& giro = s.account(0);
  EXPECT_EQ(giro.name, "GIRO KONTO");
  // Bookings start at slot 51, so last slot 53 means three of them. The two standing entries fill
  // slots 1 and 2, which leaves slot 3 blank.
  EXPECT_EQ(giro.lastSlot, 53);
  EXPECT_EQ(giro.standingCount, 2);
  EXPECT_EQ(giro.slot(2).key, "V 1");
  EXPECT_EQ(giro.slot(3).date, "");
  EXPECT_EQ(giro.slot(50).text, cp("--- Ü B E R T R A G ---"));
  // Amounts are whole numbers in units of 1/amountScale: 150000 at scale 100 is 1500.00.
  EXPECT_EQ(giro.slot(50).amount, 150000);
  EXPECT_EQ(giro.slot(51).text, "Gehalt, Januar");
  EXPECT_EQ(giro.slot(53).text, cp("Gebühren"));
  EXPECT_EQ(giro.slot(53).amount, -450);
  EXPECT_EQ(giro.keyTexts[12], "Miete ");
  EXPECT_EQ(s.account(1).lastSlot, 0);
  EXPECT_EQ(s.account(1).name, "SPARBUCH");
}

// Left out, the booking texts are still read and checked: the tables hold
// everything else the file says, and a damaged text is damage all the same.
TEST(AccountFileReader, BookingTextsLeftOutAreStillChecked) {
  for (const auto& [file, password] :
       {std::pair{"ALLES.KTO", ""}, std::pair{"CODED.KTO", "HAUS"}}) {
    RunState whole = emptyState(), without = emptyState();
    ASSERT_TRUE(readAccountFile(fixture(file), whole, password).loaded()) << file;
    ASSERT_TRUE(
        readAccountFile(fixture(file), without, password, nullptr, BookingTexts::LeftOut).loaded())
        << file;
    for (int i = 0; i <= whole.lastAccountIndex; ++i) {
      const Account &a = whole.account(i), &b = without.account(i);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.lastSlot, b.lastSlot);
      EXPECT_EQ(a.keyTexts, b.keyTexts);
      // An empty account has lastSlot 0 and would compare nothing; the maximum keeps its standing
      // entries and carry forward in the comparison.
      for (int j = 1; j <= std::max(a.lastSlot, kCarryForwardSlot); ++j) {
        EXPECT_EQ(a.slot(j).date, b.slot(j).date) << file << " slot " << j;
        EXPECT_EQ(a.slot(j).key, b.slot(j).key) << file << " slot " << j;
        EXPECT_EQ(a.slot(j).amount, b.slot(j).amount) << file << " slot " << j;
        EXPECT_EQ(b.slot(j).text, "") << file << " slot " << j;
      }
    }
  }
  RunState s = emptyState();
  // With both quotes in the search text, the key text "Miete ", which has a blank before its
  // closing quote, cannot match. The 300 characters are refused although the text would not have
  // been kept.
  const std::string tooLong =
      replaced(fixture("PLAIN.KTO"), "\"Miete\"", "\"" + std::string(300, 'x') + "\"");
  const LoadOutcome outcome = readAccountFile(tooLong, s, "", nullptr, BookingTexts::LeftOut);
  EXPECT_EQ(outcome.result, LoadResult::Damaged);
  EXPECT_EQ(outcome.line, 4);
}

// The tilde also separates the items of a coded line, so one taken for a separator here would
// shift key and amount. The lower-case password opens the same file as HAUS.
TEST(AccountFileReader, CodedFileKeepsATildeInsideTheText) {
  RunState s = emptyState();
  ASSERT_TRUE(readAccountFile(fixture("CODED.KTO"), s, "haus").loaded());
  EXPECT_EQ(s.account(0).slot(51).text, "Bahn~Bus mit Tilde");
  EXPECT_EQ(s.account(0).slot(51).key, "G");
  EXPECT_EQ(s.account(0).slot(51).amount, 320000);
  EXPECT_EQ(s.account(0).slot(52).key, "");
  EXPECT_EQ(s.account(0).keyTexts[25], "Zinsen ");
}

TEST(AccountFileReader, EarlierLayoutsMoveIntoTheCurrentSlots) {
  RunState s = emptyState();
  ASSERT_TRUE(readAccountFile(fixture("OLD40.KTO"), s).loaded());
  const Account& a = s.account(0);
  EXPECT_EQ(a.lastSlot, 52);
  EXPECT_EQ(a.slot(1).text, "Miete");
  EXPECT_EQ(a.slot(50).amount, 1000);
  EXPECT_EQ(a.slot(52).text, "Wasser");
  // Only a letter, a blank and two digits lose the blank.
  EXPECT_EQ(a.slot(1).key, "D12");
  EXPECT_EQ(a.slot(51).key, "D 1");
  EXPECT_EQ(a.slot(52).key, "A 6#");

  RunState old = emptyState();
  ASSERT_TRUE(readAccountFile(fixture("OLD20.KTO"), old).loaded());
  EXPECT_EQ(old.account(0).lastSlot, 51);
  EXPECT_EQ(old.account(0).slot(51).text, "Einkauf");
  EXPECT_EQ(old.account(1).lastSlot, 0) << "an empty account stays empty";
  EXPECT_EQ(old.account(1).keyTexts[0], "") << "a file may end before its key texts";
}

TEST(AccountFileReader, FirstFlagDecidesDecimalsAndOldKeyTextSuffixesGo) {
  RunState s = emptyState();
  ASSERT_TRUE(readAccountFile(fixture("NODEC.KTO"), s).loaded());
  EXPECT_EQ(s.amountScale, 1);
  const auto& texts = s.account(0).keyTexts;
  EXPECT_EQ(texts[0], "Arbeit");
  EXPECT_EQ(texts[1], "Bank");
  EXPECT_EQ(texts[2], "Club 10");
  EXPECT_EQ(texts[3], "D 1 ");
}

TEST(AccountFileReader, RefusesWhatTheTablesCannotHold) {
  RunState one = emptyState(1);
  auto outcome = readAccountFile(fixture("PLAIN.KTO"), one);
  EXPECT_EQ(outcome.result, LoadResult::TooManyAccounts);
  EXPECT_EQ(outcome.accountIndex, 1);

  // slotLimit 1050: the work slot and the slot below it never hold a line.
  std::string big = replaced(fixture("PLAIN.KTO"), "53,2", "1049,2");
  RunState ten = emptyState(10);
  outcome = readAccountFile(big, ten);
  // The highest usable slot is slotLimit - 2 = 1048, so 1049 is the lowest value refused. The file
  // still holds three bookings, so the limit must be checked on the account line, before the
  // missing entries show up as damage.
  EXPECT_EQ(outcome.result, LoadResult::TooManySlots);
  EXPECT_EQ(outcome.neededSlot, 1049);
  EXPECT_EQ(ten.account(0).lastSlot, 0);
}

TEST(AccountFileReader, DamagedFilesGiveAClearOutcome) {
  const std::string plain = fixture("PLAIN.KTO");
  // Last slot 49 is damage because a file gives 0 or at least 50 there, and 50 standing entries
  // would run into the carry forward slot. 40000 is damage too, whereas 1049 gives TooManySlots.
  struct Case {
    const char* from;
    std::string to;
    int line;
  } cases[] = {
      {"20.03.95*", "20.0x.95*", 1},
      {",1,0", ",-1,0", 1},
      {",1,0", ",10,0", 1},
      {",1,0", ",1,x", 1},
      {",1,0", ",1,9999999999", 1},
      {"53,2", "-1,2", 3},
      {"53,2", "49,2", 3},
      {"53,2", "53,50", 3},
      {"53,2", "53,-1", 3},
      {"53,2", "40000,2", 3},
      {"53,2", "53,\"2\"", 3},
      {"53,2", "53", 3},
      {"-65000", "-6500000000", 4},
      {"-65000", "-65x00", 4},
      {"-65000", "-65000,1", 4},
      {"\"Miete\"", "\"Miete", 4},
      {"\"Miete\"", "\"" + std::string(300, 'x') + "\"", 4},
      {"\"Miete\"", "\"Miete\"x", 4},
      {"01.04.95", "01.04.1995", 4},
      {"GIRO KONTO", std::string(51, 'G'), 3},
  };
  for (const auto& c : cases) {
    RunState s = emptyState();
    auto outcome = readAccountFile(replaced(plain, c.from, c.to), s);
    EXPECT_EQ(outcome.result, LoadResult::Damaged) << c.to;
    EXPECT_EQ(outcome.line, c.line) << c.to;
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(s.account(0).lastSlot, 0) << "nothing half-loaded";
  }
}

TEST(AccountFileReader, TruncatedFilesAreDamagedUntilTheKeyTexts) {
  const struct {
    const char* file;
    const char* password;
    // Counts up to the last entry line. In PLAIN.KTO these are two leading lines, the GIRO line,
    // two standing entries, the carry forward, three bookings, and two lines for the empty
    // SPARBUCH: 2 + 1 + 2 + 1 + 3 + 2 = 11.
    int linesBeforeKeyTexts;
  } files[] = {{"PLAIN.KTO", "", 11}, {"CODED.KTO", "HAUS", 9}};
  RunState s = emptyState();
  for (auto f : files) {
    std::string bytes = fixture(f.file);
    // The file may end after the last entry line, with its CR LF.
    size_t needed = 0;
    for (int line = 0; line < f.linesBeforeKeyTexts; ++line) needed = bytes.find('\n', needed) + 1;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      auto outcome = readAccountFile(bytes.substr(0, cut), s, f.password);
      // Cut 0 ends up in this branch, so bytes[cut - 1] below is not read before the start of the
      // string.
      if (cut < needed) {
        EXPECT_NE(outcome.result, LoadResult::Loaded) << f.file << " cut at " << cut;
      } else if (bytes[cut - 1] == '\n') {
        EXPECT_TRUE(outcome.loaded()) << f.file << " cut at " << cut;
      }
    }
  }
}

// A cut inside a line can leave a shorter value that reads as valid (235.78
// cut to 2.35): whatever loads must be what the whole file says.
TEST(AccountFileReader, ACutLastLineIsDamageWithItsLineNumber) {
  const struct {
    const char* file;
    const char* password;
  } files[] = {{"PLAIN.KTO", ""}, {"CODED.KTO", "HAUS"}};
  for (auto f : files) {
    const std::string bytes = fixture(f.file);
    RunState whole = emptyState();
    ASSERT_TRUE(readAccountFile(bytes, whole, f.password).loaded());
    RunState eof = emptyState();
    EXPECT_TRUE(readAccountFile(bytes + "\x1a", eof, f.password).loaded()) << "a DOS end mark";
    // The first line is kept whole, since damage inside it could not report a line above 1.
    for (size_t cut = bytes.find('\n') + 1; cut < bytes.size(); ++cut) {
      RunState s = emptyState();
      auto outcome = readAccountFile(bytes.substr(0, cut), s, f.password);
      if (bytes[cut - 1] != '\n') {
        EXPECT_EQ(outcome.result, LoadResult::Damaged) << f.file << " cut at " << cut;
        EXPECT_GT(outcome.line, 1) << f.file << " cut at " << cut;
        continue;
      }
      if (!outcome.loaded()) continue;
      for (int slot = 1; slot <= s.account(0).lastSlot; ++slot) {
        const EntrySlot& got = s.account(0).slot(slot);
        const EntrySlot& want = whole.account(0).slot(slot);
        EXPECT_EQ(got.amount, want.amount) << f.file << " cut at " << cut << ", slot " << slot;
        EXPECT_EQ(got.text, want.text) << f.file << " cut at " << cut << ", slot " << slot;
      }
    }
  }
}

TEST(AccountFileReader, RandomAndFlippedBytesNeverCrash) {
  std::mt19937 random(7);
  RunState s = emptyState();
  for (int round = 0; round < 200; ++round) {
    std::string noise(static_cast<size_t>(random() % 400), '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    EXPECT_NE(readAccountFile(noise, s).result, LoadResult::Loaded);
  }
  const std::string coded = fixture("CODED.KTO");
  // The first line stays intact so that the check number matches and the flipped byte gets as far
  // as the decoding. XOR with 0x21 changes every byte value, for instance CR (0x0D) into a comma
  // (0x2C).
  for (size_t at = coded.find('\n') + 1; at < coded.size(); ++at) {
    std::string flipped = coded;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
    auto outcome = readAccountFile(flipped, s, "HAUS");
    if (outcome.loaded()) {
      EXPECT_LE(s.account(0).lastSlot, s.slotLimit - 2);
    }
  }
}

// Only the check number tells a wrong password; what fails after it matched
// is damage, so that the right password is never refused for a damaged file.
// A rare other password with the same check number then reads as damage too,
// never as a loaded file.
TEST(AccountFileReader, AMatchingCheckNumberMakesEveryLaterFailureDamage) {
  RunState s = emptyState();
  const std::string coded = fixture("CODED.KTO");
  auto right = buildCodingKey("HAUS", s.codingText, "20.03.95");
  std::string other;
  // Counts through the four-letter passwords with the first letter changing fastest: n = 27 is
  // "BBAA". 676 and 17576 are 26 squared and cubed. The search ends at the first password that
  // shares its check number with HAUS.
  for (int n = 0; n < 26 * 26 * 26 * 26 && other.empty(); ++n) {
    std::string p = {char('A' + n % 26), char('A' + n / 26 % 26), char('A' + n / 676 % 26),
                     char('A' + n / 17576)};
    auto key = buildCodingKey(p, s.codingText, "20.03.95");
    if (p != "HAUS" && checkNumber(*key) == checkNumber(*right)) other = p;
  }
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(readAccountFile(coded, s, other).result, LoadResult::Damaged);
  EXPECT_EQ(readAccountFile(coded, s, "").result, LoadResult::WrongPassword);
  EXPECT_EQ(readAccountFile(coded, s, "HAUT").result, LoadResult::WrongPassword);

  const size_t firstCoded = coded.find("\r\n") + 2;
  std::string lineEndsLf;
  for (char c : coded) {
    if (c != '\r') lineEndsLf += c;
  }
  std::string firstLineEmptied = coded;
  firstLineEmptied.erase(firstCoded + 1, coded.find("\"\r\n", firstCoded + 1) - firstCoded - 1);
  std::string firstLineCut = coded;
  firstLineCut.erase(firstCoded + 1, 5);
  for (const std::string& damaged : {lineEndsLf, firstLineEmptied, firstLineCut}) {
    RunState t = emptyState();
    LoadOutcome outcome = readAccountFile(damaged, t, "HAUS");
    EXPECT_EQ(outcome.result, LoadResult::Damaged);
    EXPECT_GE(outcome.line, 2);
  }
}

TEST(AccountFileWriter, EmptiedAccountKeepsItsCarryForward) {
  RunState s = emptyState();
  s.lastAccountIndex = 1;
  Account& emptied = s.account(0);
  emptied.name = "LEER";
  // There are no bookings but a balance, so the file gets last slot 50 instead of 0. Date and
  // amount are kept, while text and key give way to the fixed carry forward text and an empty key.
  // Reading turns the 50 back into 0.
  emptied.slot(50) = {"31.12.94", "Alt", "A", 12345};
  s.account(1).name = "NEU";
  s.account(1).slot(50).date = "01.01.95";  // amount 0: nothing to keep
  std::string bytes = formatted(s);
  EXPECT_NE(bytes.find("\"LEER\",\" 100\",50,0\r\n\"31.12.94\",\"" + cp("--- Ü B E R T R A G ---") +
                       "\",\"\",12345\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\"NEU\",\" 100\",0,0\r\n\"\"\r\n"), std::string::npos);

  RunState back = emptyState();
  ASSERT_TRUE(readAccountFile(bytes, back).loaded());
  EXPECT_EQ(back.account(0).lastSlot, 0);
  EXPECT_EQ(back.account(0).slot(50).amount, 12345);
  EXPECT_EQ(back.account(0).slot(50).date, "31.12.94");
}

TEST(AccountFileWriter, AmountsBeyondTheFieldAreRefusedButACarryForwardGrows) {
  RunState s = emptyState();
  Account& a = s.account(0);
  a.lastSlot = 51;
  a.slot(50).amount = 600000000000;  // folded beyond 32 bits
  // 2147483647 is the largest signed 32-bit value and the highest a booking may have; one more is
  // refused below. The carry forward is not bound by it.
  a.slot(51) = {"01.01.95", "Gross", "G", 2147483647};
  std::string bytes = formatted(s);
  RunState back = emptyState();
  ASSERT_TRUE(readAccountFile(bytes, back).loaded());
  EXPECT_EQ(back.account(0).slot(50).amount, 600000000000);

  a.slot(51).amount = 2147483648;
  const FormattedFile refused = formatAccountFile(s, s.workingDate, nullptr);
  ASSERT_FALSE(refused.written());
  EXPECT_EQ(refused.tooLarge().account, 0);
  EXPECT_EQ(refused.tooLarge().slot, 51);
}

// Quotes delimit the texts of a plain line, so the writer turns inner ones into apostrophes. The
// change is lasting: the text read back differs from the one saved.
TEST(AccountFileWriter, PlainTextsNeverCarryAQuote) {
  RunState s = emptyState();
  s.account(0).lastSlot = 51;
  s.account(0).slot(51) = {"01.01.95", "Sag \"ja\"", "A", -1};
  RunState back = emptyState();
  ASSERT_TRUE(readAccountFile(formatted(s), back).loaded());
  EXPECT_EQ(back.account(0).slot(51).text, "Sag 'ja'");
}

// Chooses text characters so that the coded bytes of the text are exactly
// `wanted`: the key position at the text is known from the line lengths.
std::string textCodingTo(const CodingKey& key, int position, const std::string& wanted) {
  std::string text;
  for (char w : wanted) {
    position = position >= kCodingKeyLength ? 1 : position + 1;
    int c = static_cast<uint8_t>(w) - key.bytes[static_cast<size_t>(position) - 1];
    // Coding adds the key byte and wraps by 255; this undoes it. For CR (13) and a key byte of 20,
    // 13 - 20 = -7 becomes 248, and coding gives 248 + 20 - 255 = 13 again.
    if (c < 1) c += 255;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

TEST(AccountFileWriter, EveryTroublesomeCodedByteRoundTrips) {
  RunState s = emptyState();
  auto key = buildCodingKey("KASSE7", s.codingText, s.workingDate);
  Account& a = s.account(0);
  a.name = "K";
  a.lastSlot = 51;
  const std::string accountLine = "K~ 100~ 51~ 0";
  const std::string carryLine = "~" + cp("--- Ü B E R T R A G ---") + "~~ 0";
  // The key position runs on across lines, beginning with the account line, so both strings above
  // must match what the writer codes, blanks included. The 9 stands for the date "01.01.95" and
  // its tilde, which precede the text.
  int position = static_cast<int>((accountLine.size() + carryLine.size() + 9) % kCodingKeyLength);
  const std::string nasty = std::string("\r\n\"\x1a~\"\r\n\x1a") + "\"\r\n";
  a.slot(51) = {"01.01.95", textCodingTo(*key, position, nasty) + "Z", "A", -5};
  a.keyTexts[0] = "Anfang ";

  std::string bytes = formatted(s, "KASSE7");
  // CR is stored as NUL and M, LF as NUL and J, because a quote with CR LF inside a text would
  // look like the end of the line. Six of the 12 wanted bytes are doubled this way, which makes
  // 18. The length is passed because the literal contains NULs.
  EXPECT_NE(bytes.find(std::string("\0M\0J\"\x1a~\"\0M\0J\x1a\"\0M\0J", 18)), std::string::npos);
  RunState back = emptyState();
  ASSERT_TRUE(readAccountFile(bytes, back, "KASSE7").loaded());
  EXPECT_EQ(back.account(0).slot(51).text, a.slot(51).text);
  EXPECT_EQ(back.account(0).slot(51).amount, -5);
  EXPECT_EQ(back.account(0).keyTexts[0], "Anfang ");
}

}  // namespace
}  // namespace ksd
