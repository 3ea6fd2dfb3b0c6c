/*
 * Checks the two prompts that make up a booking key, a letter or dash and then the repetitions,
 * and the screen where each letter gets its text. Each case plays keys in a fresh LedgerRun and
 * looks at the returned string, the stored key texts or the screen. The key texts link the parts,
 * as the pick form behind F1 offers what the key text screen stores.
 */
#include "ledger/booking_key.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ledger/key_text_screen.hpp"
#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

TEST(EnterBookingKey, LetterDashOrTheDefault) {
  // Small letters come back as capitals, and a typed dash wins over the default. The keys 7, UP
  // and ä are no choice and give the default, as does leaving the pick form with ESC.
  const struct {
    std::string keys;
    std::string defaultKey;
    std::string expected;
  } cases[] = {
      {"b", "-", "B"},      {"Z", "-", "Z"},    {"-", "A12", "-"},
      {"ENTER", "-", "-"},  {"7", "-", "-"},    {"UP", "A12", "A12"},
      {"F1 ESC", "-", "-"}, {"F1 m", "-", "M"}, {"ä", "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    LedgerRun h;
    std::string key;
    h.play(c.keys, [&](auto& run) { key = enterBookingKey(run, 24, 0, c.defaultKey); });
    EXPECT_EQ(key, c.expected);
    EXPECT_EQ(h.text(23, 45, c.expected.size()), c.expected) << "echoed on the row above";
  }
}

TEST(EnterBookingKey, PickFormLeavesTheDialogScreenAsItWas) {
  LedgerRun h;
  // Index 0 is the letter A, so 2 is C.
  h.account(0).keyTexts[2] = "Chef ";
  std::string before;
  h.play("F1 x c", [&](auto& run) {
    // Taken right before the call, so it holds the row that the form will cover.
    before = h.row(10);
    enterBookingKey(run, 24, 0, "-");
  });
  EXPECT_TRUE(h.shown("C = Chef")) << "the key texts were offered";
  EXPECT_TRUE(h.shown("Bitte wählen      A   bis   Z     oder  -"));
  EXPECT_EQ(h.row(10), before);
  EXPECT_EQ(h.platform().screen.drawPage(), 0);
}

TEST(EnterRepetitions, KeyFieldFromTheCount) {
  // The count has to divide 12 and is set right-aligned in two places, so 6 gives A 6 with a
  // blank. A count of 0 or none leaves the bare letter, and after a refused count such as 5 the
  // prompt asks again. A # ends the input without ENTER.
  const struct {
    std::string keys;
    std::string expected;
  } cases[] = {
      {R"("12" ENTER)", "A12"},
      {R"("6" ENTER)", "A 6"},
      {R"("0" ENTER)", "A"},
      {"ENTER", "A"},
      {R"("5" ENTER "4" ENTER)", "A 4"},  // 5 is no divisor of 12
      {R"("123" ENTER)", "A12"},          // a third digit is ignored
      {R"("24" ENTER "1" ENTER)", "A 1"},
      {"#", "A#"},
      {R"("1#")", "A 1#"},
      {R"("13" BKSP ENTER)", "A 1"},
      {R"("12" LEFT LEFT "3" ENTER)", "A 3"},
      {R"(F1 "2" ENTER)", "A 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    LedgerRun h;
    std::string field;
    h.play(c.keys, [&](auto& run) { field = enterRepetitions(run, 24, "A"); });
    EXPECT_EQ(field, c.expected);
  }
}

TEST(EnterRepetitions, HelpBoxListsTheCounts) {
  LedgerRun h;
  h.play("F1 ENTER", [&](auto& run) { enterRepetitions(run, 24, "A"); });
  EXPECT_TRUE(h.shown("12 = Monatliche  Wiederholung"));
}

void editKeyTexts(LedgerRun& h, const std::string& keys, int& account) {
  // This helper hides the screen function of the same name, which the call inside the lambda still
  // finds through the namespace of its run argument.
  h.play(keys, [&](auto& run) { editKeyTexts(run, account); });
}

TEST(KeyTextScreen, EditStoresTwentySevenCharactersAndABlank) {
  // A stored text ends with a blank, and a typed comma becomes a point. The single letter l clears
  // the text, while ENTER alone keeps the old one.
  const struct {
    std::string typed;
    std::string old;
    std::string expected;
  } cases[] = {
      {R"("Miete")", "", "Miete "},
      {R"("Strom, Gas")", "", "Strom. Gas "},
      {"\"" + std::string(40, 'x') + "\"", "", std::string(27, 'x') + " "},
      {R"("l")", "Alt ", ""},
      {"", "Alt ", "Alt "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LedgerRun h;
    h.account(0).keyTexts[12] = c.old;
    int account = 0;
    editKeyTexts(h, "m " + c.typed + " ENTER ENTER", account);
    EXPECT_EQ(h.account(0).keyTexts[12], c.expected);
  }
}

TEST(KeyTextScreen, LayoutOnTheSecondPageAndStepping) {
  LedgerRun h(3);
  h.account(2).name = "Kasse";
  h.account(2).keyTexts[0] = "Essen ";
  h.account(2).keyTexts[25] = "Zoo ";
  int account = 1;
  h.setKeys("RIGHT");
  // The keys run out while the screen is still open, so its own page can be examined before
  // anything is put back.
  h.runUntilKeysEnd([&](auto& run) { editKeyTexts(run, account); });
  EXPECT_EQ(h.platform().screen.drawPage(), 1);
  EXPECT_EQ(h.text(1, 11, 20), "B u c h u n g s s c ");
  EXPECT_EQ(h.text(3, 20, 8), " 3  Kass");
  EXPECT_EQ(h.text(5, 2, 10), "A = Essen ");
  // A stands in row 5 and Z in row 17 of the right half, which fits two columns of 13 letters.
  EXPECT_EQ(h.text(17, 41, 8), "Z = Zoo ");
  EXPECT_EQ(h.fg(5, 2), 15);
  EXPECT_EQ(h.fg(5, 6), 10);
  EXPECT_EQ(h.bg(5, 6), 1);
  EXPECT_EQ(account, 2);

  editKeyTexts(h, "RIGHT ENTER", account);
  EXPECT_EQ(account, 0) << "right on the last account shows account 1";
  EXPECT_EQ(h.platform().screen.drawPage(), 0);
}

}  // namespace
}  // namespace ksd::test
