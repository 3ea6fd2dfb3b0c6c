/*
 * Checks how a search picks bookings out of an account and totals them, without a screen. A
 * SearchState goes through it all: openSearchState fills in the period, the test adds kind, text
 * and negation, and a searchBy function writes the result slots, the count and both sums back into
 * it. setPeriod has to come before the criterion is set, since it empties criterion and result.
 * The last tests look at the parsers for period bounds and amount criteria alone.
 */
#include "print/search_criteria.hpp"

#include <gtest/gtest.h>

#include "model/amount.hpp"
#include "model/date.hpp"
#include "platform/cp437.hpp"
#include "search_fixture.hpp"

namespace ksd {
namespace {

using test::SearchRun;

// Gives the results the fixture's booking numbers, slot 51 becoming 1. Their order is kept, so
// comparing the numbers also checks the order.
std::vector<int> bookingNumbers(const SearchState& s) {
  std::vector<int> numbers;
  for (int slot : s.resultSlots) numbers.push_back(slot - kCarryForwardSlot);
  return numbers;
}

// Searches the fixture's first account over its whole period.
SearchState search(SearchRun& h, CriterionKind kind, const std::string& criterion,
                   bool negated = false) {
  SearchState s = openSearchState(h.state().account(0), 0);
  s.criterionKind = kind;
  s.criterionText = criterion;
  s.negated = negated;
  const Account& a = h.state().account(0);
  if (kind == CriterionKind::Text) searchByText(a, s);
  if (kind == CriterionKind::Key) searchByKey(a, s);
  if (kind == CriterionKind::Amount) searchByAmount(a, s, h.state().amountScale);
  return s;
}

TEST(SearchCriteria, EveryKindFindsItsBookingsAndSumsThem) {
  using K = CriterionKind;
  struct Case {
    K kind;
    std::string criterion;
    bool negated;
    std::vector<int> numbers;
    // Both sums are in hundredths, and the expense keeps its minus sign. For "HAUS" it is -80000 -
    // 1250 - 1000 = -82250. For "<= 12.50" the magnitudes 0, 1000 and 1250 pass, giving 1000 +
    // 1250 = 2250 income and -1250 - 1000 - 1000 = -3250 expense.
    int64_t income, expense;
  } cases[] = {
      // Text: capitalised booking texts, umlauts included.
      {K::Text, "HAUS", false, {1, 3, 6}, 0, -82250},
      {K::Text, "HAUS", true, {2, 4, 5, 7, 8}, 252250, -1000},
      {K::Text, cp("ÜCK"), false, {8}, 1250, 0},
      // Key: contained in the key field, case-sensitive ("h" is not "H").
      {K::Key, "D", false, {7, 8}, 1250, -1000},
      {K::Key, "D12", false, {7}, 0, -1000},
      {K::Key, "D12", true, {1, 2, 3, 4, 5, 6, 8}, 252250, -82250},
      {K::Key, "H", false, {}, 0, 0},
      {K::Key, "E 4", false, {6}, 0, -1000},
      // Amount: sign included for equality, magnitudes for comparisons.
      {K::Amount, "-", false, {1, 3, 6, 7}, 0, -83250},
      {K::Amount, "+", false, {2, 5, 8}, 252250, 0},
      {K::Amount, "10", false, {5}, 1000, 0},
      {K::Amount, "-10.00", false, {6, 7}, 0, -2000},
      {K::Amount, "<> 10", false, {1, 2, 3, 4, 8}, 251250, -81250},
      {K::Amount, "> 10", false, {1, 2, 3, 8}, 251250, -81250},
      {K::Amount, ">=12.50", false, {1, 2, 3, 8}, 251250, -81250},
      {K::Amount, "<= 12.50", false, {3, 4, 5, 6, 7, 8}, 2250, -3250},
      {K::Amount, "< 10", false, {4}, 0, 0},
      {K::Amount, "=> 10", false, {5}, 1000, 0},  // the operator only counts at the start
      {K::Amount, "0", false, {4}, 0, 0},         // a comment counts as expense, adding 0
  };
  for (const Case& c : cases) {
    SearchRun h;
    const SearchState s = search(h, c.kind, c.criterion, c.negated);
    SCOPED_TRACE(cp437ToUtf8(c.criterion) + (c.negated ? "#" : ""));
    EXPECT_EQ(bookingNumbers(s), c.numbers);
    EXPECT_EQ(s.resultCount, static_cast<int>(c.numbers.size()));
    // The view opens on the last page of the results, so the page ends at the count.
    EXPECT_EQ(s.pageEnd, s.resultCount);
    EXPECT_EQ(s.incomeSum, c.income);
    EXPECT_EQ(s.expenseSum, c.expense);
  }
}

TEST(SearchCriteria, TotalsDoNotWrapBeyondThirtyTwoBits) {
  SearchRun h;
  std::vector<EntrySlot> lines(50, EntrySlot{"01.01.95", "Gross", "A", kFileAmountMax});
  lines.push_back({"02.01.95", "Klein", "A", kFileAmountMin});
  lines.push_back({"03.01.95", "Klein", "A", kFileAmountMin});
  h.setLines(0, lines);
  // "<> 1" means unlike 100 hundredths, which all 52 lines are, so nothing is left out of the
  // sums.
  const SearchState s = search(h, CriterionKind::Amount, "<> 1");
  EXPECT_EQ(s.incomeSum, 50 * kFileAmountMax);
  EXPECT_EQ(s.expenseSum, 2 * kFileAmountMin);
}

TEST(SearchCriteria, LabelShowsWithoutOnlyForTextAndKey) {
  SearchState s;
  s.criterionText = "HAUS";
  s.negated = true;
  s.criterionKind = CriterionKind::Text;
  EXPECT_EQ(s.criterionLabel(), "<> HAUS");
  s.criterionKind = CriterionKind::Key;
  EXPECT_EQ(s.criterionLabel(), "<> HAUS");
  // An amount criterion keeps the flag of an earlier "HAUS#" but is no
  // "unequal" search.
  s.criterionKind = CriterionKind::Amount;
  s.criterionText = "10";
  EXPECT_EQ(s.criterionLabel(), "10");
}

TEST(SearchCriteria, CapitalsCoverTheLettersOfTheCodePage) {
  // Accented letters get their capitals too, while ß and æ stay as they are, like digits, blanks
  // and signs. Code page 437 bytes are compared here, not UTF-8.
  EXPECT_EQ(searchCapitals(cp("azäöüéñåç ßæ#1")), cp("AZÄÖÜÉÑÅÇ ßæ#1"));
}

TEST(SearchPeriod, OpeningCoversTheWholeLedger) {
  SearchRun h;
  const SearchState s = openSearchState(h.state().account(0), 0);
  EXPECT_EQ(s.periodStart, "02.01.95");
  EXPECT_EQ(s.periodEnd, "10.03.95");
  EXPECT_EQ(s.firstPeriodSlot, 51);
  EXPECT_EQ(s.lastPeriodSlot, 58);
  // -1 says that no search has run yet, unlike 0, which says that one ran and found nothing.
  EXPECT_EQ(s.resultCount, -1);
  EXPECT_EQ(monthAndYear(s.periodStart), "01.95");
}

TEST(SearchPeriod, BoundsSelectSlotsAndAreTurnedRoundWhenReversed) {
  SearchRun h;
  const Account& a = h.state().account(0);
  SearchState s = openSearchState(a, 0);
  // Imitates a finished negated search, so the checks below can tell that setPeriod clears each of
  // these fields.
  s.criterionText = "HAUS";
  s.negated = true;
  s.resultCount = 3;
  // 31 as the last day works for a short month too: February's bookings 4 to 6 lie in slots 54 to
  // 56, although 31.02. is no calendar day.
  setPeriod(a, s, "01.02.95", "31.02.95");
  EXPECT_EQ(s.firstPeriodSlot, 54);
  EXPECT_EQ(s.lastPeriodSlot, 56);
  EXPECT_EQ(s.criterionText, "");  // a new period needs a new criterion
  EXPECT_FALSE(s.negated);
  EXPECT_EQ(s.resultCount, -1);

  // The months are swapped, not the whole dates: the start becomes the first of January and the
  // end the 31st of March, so both months count in full.
  setPeriod(a, s, "01.03.95", "31.01.95");
  EXPECT_EQ(s.periodStart, "01.01.95");
  EXPECT_EQ(s.periodEnd, "31.03.95");
  EXPECT_EQ(s.firstPeriodSlot, 51);
  EXPECT_EQ(s.lastPeriodSlot, 58);
}

TEST(SearchPeriod, SlotsBetweenTheBoundsAreSearchedWhateverTheirDates) {
  SearchRun h;
  Account& a = h.state().account(0);
  a.slot(55).date = "01.01.90";  // Zinsen, out of date order
  SearchState s = openSearchState(a, 0);
  // Bookings 4 and 6 still mark the ends of February, slots 54 and 56, so slot 55 lies in the
  // period although its own date says 1990.
  setPeriod(a, s, "01.02.95", "31.02.95");
  s.criterionKind = CriterionKind::Amount;
  s.criterionText = "+";
  searchByAmount(a, s, 100);
  EXPECT_EQ(bookingNumbers(s), std::vector<int>{5});
}

TEST(SearchPeriod, APeriodWithoutBookingsOrAnEmptyAccountFindsNothing) {
  SearchRun h;
  const Account& a = h.state().account(0);
  for (auto [start, end] : {std::pair{"01.04.95", "31.12.95"}, {"01.01.94", "31.12.94"}}) {
    SearchState s = openSearchState(a, 0);
    setPeriod(a, s, start, end);
    s.criterionText = "";  // would match every booking text
    searchByText(a, s);
    EXPECT_EQ(s.resultCount, 0) << start;
  }
  const Account& empty = h.state().account(2);
  // There is no first or last booking to take a date from, so the period start is empty and a
  // search must still end with 0.
  SearchState s = openSearchState(empty, 2);
  EXPECT_EQ(s.periodStart, "");
  searchByText(empty, s);
  EXPECT_EQ(s.resultCount, 0);
}

TEST(SearchPeriod, TypedBoundsNeedFiveCharactersAMonthAndAYearNotAfterToday) {
  struct Case {
    std::string input;
    std::optional<std::string> bound;
  } cases[] = {
      {"05.94", "05.94"},      {"05/94", "05.94"},       {"05-94", "05.94"},
      {"03.95", "03.95"},      {"12.50", "12.50"},       {"5.94", std::nullopt},  // four characters
      {"13.94", std::nullopt}, {"00.94", std::nullopt},  {"05.96", std::nullopt},  // after 1995
      {"05.49", std::nullopt},                                                     // 2049
      {"05.ab", std::nullopt}, {"05.945", std::nullopt},
  };
  // The bound comes back with a dot whatever separator was typed, or as nullopt when refused. Year
  // 50 is read as 1950 and passes, while 49 is read as 2049 and fails.
  for (const Case& c : cases) EXPECT_EQ(readPeriodBound(c.input, "20.03.95"), c.bound) << c.input;
}

TEST(AmountCriterion, ReadsOperatorAndExactValue) {
  struct Case {
    std::string criterion;
    int scale;
    AmountTest test;
    // The value is the typed number times the scale: 10.015 with scale 100 is 1001.5, a tie that
    // goes to the even 1002, while 10.005 gives 1000.5 and goes down to 1000.
    int64_t value;
  } cases[] = {
      {"10", 100, AmountTest::Equal, 1000},
      {"-10.5", 100, AmountTest::Equal, -1050},
      {"<>10", 100, AmountTest::NotEqual, 1000},
      {">= 1", 100, AmountTest::AtLeast, 100},
      {"<=1", 100, AmountTest::AtMost, 100},
      {"> .5", 100, AmountTest::Greater, 50},
      {"<2", 100, AmountTest::Less, 200},
      {"-", 100, AmountTest::Debit, 0},
      {"+", 100, AmountTest::Credit, 0},
      {"=>10", 100, AmountTest::Equal, 1000},
      {"10.005", 100, AmountTest::Equal, 1000},  // halves to even, not via a binary fraction
      {"10.015", 100, AmountTest::Equal, 1002},
      {"10.0051", 100, AmountTest::Equal, 1001},
      {"10.5", 1, AmountTest::Equal, 10},
      {"11.5", 1, AmountTest::Equal, 12},
      {"Haus", 100, AmountTest::Equal, 0},
      // Far too large: saturates instead of overflowing.
      {"> 99999999999999999999999999", 100, AmountTest::Greater, 1000000000000000000},
      {"-99999999999999999", 100, AmountTest::Equal, -1000000000000000000},
  };
  for (const Case& c : cases) {
    const AmountCriterion r = readAmountCriterion(c.criterion, c.scale);
    EXPECT_EQ(r.test, c.test) << c.criterion;
    EXPECT_EQ(r.value, c.value) << c.criterion;
  }
  // Comparisons use the magnitude, so even the most negative amount is held against 10^18 and
  // falls short.
  const AmountCriterion huge = readAmountCriterion("> 99999999999999999999999999", 100);
  EXPECT_FALSE(matchesAmount(huge, kFileAmountMin));
}

TEST(AmountCriterion, TypedTextIsCleanedAndATrailingMinusMovesToTheFront) {
  // A minus alone is kept because it is the debit criterion, and a comma counts as the decimal
  // point.
  EXPECT_EQ(amountCriterionText("   10.50-"), "-10.50");
  EXPECT_EQ(amountCriterionText("10,50"), "10.50");
  EXPECT_EQ(amountCriterionText("-"), "-");
  EXPECT_EQ(amountCriterionText("  "), "");
}

}  // namespace
}  // namespace ksd
