/*
 * Checks the small screen helpers: text clean-up, account selection, amounts, arrow hints, the
 * account list, row clearing and text pages. Most tests prepare a HeadlessRun, call one helper and
 * read cells, colours or tones back from it; sanitizeText needs no run and is compared by its
 * result alone. Table-driven tests that draw build a new run for each case, so no case sees what
 * an earlier one left on the screen.
 */
#include "ui/toolkit.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

TEST(SanitizeText, OneCommaPerPassAndEveryQuote) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"12,50", "12.50"},
      {"Miete, Strom, Gas", "Miete. Strom, Gas"},
      {"\"a\",b,c,d", "'a'.b.c.d"},  // two quotes, three commas: three passes
      {"a\"b\"c,d,e,f,g", "a'b'c.d.e.f,g"},
      {"", ""},
      {"no change", "no change"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitizeText(c.in), c.out) << "input " << c.in;
}

TEST(StepSelection, WrapsAroundTheAccountsWithAClick) {
  HeadlessRun h;
  // Last index 2 means three accounts, so right from 2 gives 0 and left from 0 gives 2. Wrapping
  // clicks as well, hence four tones.
  h.state().lastAccountIndex = 2;
  EXPECT_EQ(stepSelection(h.run(), key::right(), 2), 0);
  EXPECT_EQ(stepSelection(h.run(), key::left(), 0), 2);
  EXPECT_EQ(stepSelection(h.run(), key::right(), 0), 1);
  EXPECT_EQ(stepSelection(h.run(), key::left(), 2), 1);
  EXPECT_EQ(h.sound().tones.size(), 4u);
  EXPECT_EQ(h.sound().tones[0], (Tone{4000, 0.1}));
}

TEST(ShowAmount, TwoDecimalsOrWholeUnitsRightAlignedInTen) {
  struct Case {
    // Amounts are whole numbers in the smallest unit: 1250 is 12.50 at scale 100 and 1250 at scale
    // 1. For -5 the minus sign must survive although the whole part is 0.
    int scale;
    int64_t amount;
    const char* text;
  } cases[] = {
      {100, 1250, "     12.50"},     {100, -1250, "    -12.50"},    {100, -5, "     -0.05"},
      {100, 0, "      0.00"},        {100, 99999999, " 999999.99"}, {100, 999999999, "9999999.99"},
      {1, 1250, "      1250"},       {1, -99999999, " -99999999"},  {1, 0, "         0"},
      {1, 2147483647, "2147483647"},
  };
  for (const Case& c : cases) {
    HeadlessRun h;
    h.state().amountScale = c.scale;
    showAmount(h.run(), 10, 20, c.amount);
    EXPECT_EQ(h.text(10, 20, 10), c.text) << c.amount << " at scale " << c.scale;
    // The field covers columns 20 to 29; its neighbours on both sides must stay blank.
    EXPECT_EQ(h.text(10, 19, 1), " ");
    EXPECT_EQ(h.text(10, 30, 1), " ");
  }
}

TEST(ShowAmount, TooWideValueGrowsToTheLeftWithAllDigits) {
  struct Case {
    int scale;
    int64_t amount;
    const char* text;
  } cases[] = {
      {100, 10000000000, "100000000.00"},
      {100, -2147483648, "-21474836.48"},
      {1, -2147483648, "-2147483648"},
      {1, 123456789012, "123456789012"},
  };
  for (const Case& c : cases) {
    HeadlessRun h;
    h.state().amountScale = c.scale;
    showAmount(h.run(), 10, 20, c.amount);
    int width = static_cast<int>(std::string(c.text).size());
    // The right edge stays at column 29 and the start moves: 12 characters begin at column 18.
    EXPECT_EQ(h.text(10, 30 - width, width), c.text) << c.amount;
  }
  // At the left edge the extra characters fall off the screen, the last
  // digits keep their place.
  HeadlessRun h;
  // The 12 characters of 100000000.00 would begin at column -1, so the leading "10" is lost. The
  // scale isn't set here; the test relies on the run's default giving two decimals.
  showAmount(h.run(), 10, 1, 10000000000);
  EXPECT_EQ(h.text(10, 1, 10), "0000000.00");
}

TEST(ArrowHint, ShowsTheArrowsOfEachKind) {
  struct Case {
    int n, column;
    const char* text;
  } cases[] = {{2, 78, "↑ ↓"}, {3, 76, "← → "}, {4, 74, "← → ↑ ↓"}};
  for (const Case& c : cases) {
    HeadlessRun h;
    showArrowHint(h.run(), c.n);
    std::string expected = c.text;
    // An arrow takes three bytes in UTF-8 but one cell, so the width is measured after conversion
    // to code page 437.
    EXPECT_EQ(h.text(25, c.column, static_cast<int>(utf8ToCp437(expected).size())), expected)
        << "n " << c.n;
    EXPECT_EQ(h.fg(25, c.column), 15);
    EXPECT_EQ(h.text(25, c.column - 1, 1), " ");
  }
}

TEST(AccountListBox, NumbersAndNamesInAFrameBelowTheLastAccount) {
  HeadlessRun h;
  h.state().lastAccountIndex = 1;
  h.state().account(0).name = "Girokonto";
  // Names are cut to 30 characters, columns 27 to 56, which leaves column 57 blank.
  h.state().account(1).name = std::string(40, 'N');
  accountListBox(h.run());
  EXPECT_EQ(h.text(8, 20, 16), "║  1   Girokonto");
  EXPECT_EQ(h.text(9, 27, 31), std::string(30, 'N') + " ");
  EXPECT_EQ(h.fg(8, 23), 12);
  EXPECT_EQ(h.fg(8, 27), 14);
  EXPECT_EQ(h.bg(8, 27), 1);
  // Account 0 stands in row 8, so with two accounts the bottom edge falls on row 10.
  EXPECT_EQ(h.text(10, 20, 1), "╚");
  EXPECT_EQ(h.text(11, 20, 1), " ");
}

TEST(ClearRows, BlanksFromTheRowDownInGrey) {
  HeadlessRun h;
  // Drawing on black first shows that clearRows uses its own grey background, 7, and leaves row 19
  // black. The "x" tests the last cell of the screen.
  setColor(h.run(), 15, 0);
  printAt(h.run(), 19, 1, "keep");
  printAt(h.run(), 20, 1, "gone");
  printAt(h.run(), 25, 80, "x");
  clearRows(h.run(), 20);
  EXPECT_EQ(h.text(19, 1, 4), "keep");
  EXPECT_EQ(h.text(20, 1, 4), "    ");
  EXPECT_EQ(h.text(25, 80, 1), " ");
  EXPECT_EQ(h.bg(25, 80), 7);
  EXPECT_EQ(h.bg(19, 1), 0);
}

TEST(SelectTextPage, EachPageKeepsItsContent) {
  HeadlessRun h;
  printAt(h.run(), 1, 1, "page zero");
  selectTextPage(h.run(), 1);
  printAt(h.run(), 1, 1, "other");
  EXPECT_EQ(h.platform().screen.displayPage(), 1);
  selectTextPage(h.run(), 0);
  EXPECT_EQ(h.text(1, 1, 9), "page zero");
}

}  // namespace
}  // namespace ksd
