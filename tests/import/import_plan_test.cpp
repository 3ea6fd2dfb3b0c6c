/*
 * Builds small accounts and bank statement lines by hand and checks the plan that planImport makes
 * of them: whether a line is new or already booked, which key and text a new entry gets, and
 * whether its amount fits the units of the accounts. Rules come from parseImportRules, and amounts
 * given as text are tested through parseStatementAmount. An amount that does not fit is reported
 * in plan.refusal, while a bad rule throws.
 */
#include "import/import_plan.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

StatementLine line(CalendarDay d, int64_t cents, const std::string& party,
                   const std::string& purpose = "") {
  StatementLine l;
  l.date = d;
  // Statement amounts are finer than cents: a whole unit is 100000, so one cent is 1000. The parse
  // test below reads 1234.56 as 123456000 accordingly.
  l.amount = cents * (kStatementScale / 100);
  l.counterparty = party;
  l.purpose = purpose;
  l.where = "line";
  return l;
}

// A matched line gives the number of its booking, so the expected lists show which booking was
// taken and not just that one was.
std::vector<std::string> fates(const ImportPlan& plan) {
  std::vector<std::string> out;
  for (const PlannedLine& p : plan.lines)
    out.push_back(p.fate == LineFate::New             ? "new"
                  : p.fate == LineFate::AlreadyBooked ? std::to_string(p.bookedAs)
                                                      : "skip");
  return out;
}

TEST(ImportPlan, ALineMatchesOneBookingOfItsAmountWithinThreeDays) {
  RunState s = test::emptyState(1, "20.03.26");
  // Booking numbers after the inserts: 31.02. sorts first.
  test::book(s, 0, test::entry("01.03.26", -65000, "Miete", "M12"));       // 2
  test::book(s, 0, test::entry("05.03.26", -1000, "Kiosk Zeitung", "L"));  // 3
  test::book(s, 0, test::entry("05.03.26", -1000, "Laden Brot", "L"));     // 4
  test::book(s, 0, test::entry("10.03.26", -2000, "Tanken", "A"));         // 5
  // Booked last, this entry moves the four before it up by one place.
  test::book(s, 0, test::entry("31.02.26", -500, "Beitrag", "B12"));       // 1: is 03.03.
  Statement st;
  st.source = "s";
  // A booking can be matched only once. Laden Brot takes 4 by its text, although 3 has the same
  // date and amount. The first Kiosk line then gets 3, and the second finds nothing left.
  st.lines = {
      line({2026, 3, 2}, -65000, "Vermieter", "Miete"),  // a day after the order: 2
      line({2026, 3, 6}, -1000, "Laden", "Brot"),        // the similar text wins: 4
      line({2026, 3, 5}, -1000, "Kiosk"),                // the other one: 3
      line({2026, 3, 5}, -1000, "Kiosk"),                // both are taken: new
      line({2026, 3, 14}, -2000, "Tanken"),              // four days off: new
      line({2026, 3, 4}, -500, "Verein", "Beitrag"),     // a day after 31.02.: 1
      line({2026, 3, 2}, 500, "Verein", "Beitrag"),      // another sign: new
  };
  ImportPlan plan = planImport(s, 0, {st}, {});
  EXPECT_EQ(fates(plan), (std::vector<std::string>{"2", "4", "3", "new", "new", "1", "new"}));
}

TEST(ImportPlan, KeysComeFromTheRulesThenFromTheLatestBookingOfTheCounterparty) {
  RunState s = test::emptyState(1, "20.03.26");
  test::book(s, 0, test::entry("01.02.26", -100, "Stadtwerke Strom Jan", "E"));
  test::book(s, 0, test::entry("01.03.26", -100, "Stadtwerke Strom Feb", "S"));
  // The comment and the blank line are skipped. Matching ignores case, also for ü, and looks at
  // both counterparty and purpose: BAHN is found in Deutsche Bahn AG, müller in Müller Brot.
  const std::vector<ImportRule> rules =
      parseImportRules("# rules\nBAHN = R Bahnfahrt\n\nmüller=L\n");
  Statement st;
  st.lines = {line({2026, 3, 10}, -700, "Deutsche Bahn AG", "Ticket"),
              line({2026, 3, 10}, -800, "Bäckerei", "Müller Brot"),
              line({2026, 3, 10}, -900, "Stadtwerke", "Gas"),
              line({2026, 3, 10}, -950, "Unbekannt", "#123 Rechnung, \"dringend\" #")};
  ImportPlan plan = planImport(s, 0, {st}, rules);
  ASSERT_EQ(plan.lines.size(), 4u);
  EXPECT_EQ(plan.lines[0].entry.key + plan.lines[0].entry.text, "RBahnfahrt");
  EXPECT_EQ(plan.lines[1].entry.key, "L");
  EXPECT_EQ(plan.lines[2].entry.key, "S");  // the latest one
  // The typed-text rules: first comma a point, quotes apostrophes, no '#' at the ends.
  EXPECT_EQ(plan.lines[3].entry.key + plan.lines[3].entry.text, "-Unbekannt #123 Rechnung. 'dri");

  using testing::HasSubstr, testing::ThrowsMessage;
  EXPECT_THAT([] { parseImportRules("Bahn R\n"); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("line 1 ")));
  EXPECT_THAT([] { parseImportRules("ok = A\nBahn = 7\n"); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("line 2 ")));
}

TEST(ImportPlan, AmountsAreExactInTheFilesUnits) {
  RunState s = test::emptyState(1, "20.03.26");
  // In whole units -12.00 becomes -12, but -12.50 has no exact value and leads to a refusal
  // instead of being rounded.
  s.amountScale = 1;
  Statement st;
  st.lines = {line({2026, 3, 1}, -1200, "x"), line({2026, 3, 2}, -1250, "y")};
  ImportPlan plan = planImport(s, 0, {st}, {});
  EXPECT_EQ(plan.lines[0].entry.amount, -12);
  EXPECT_NE(plan.refusal.find("-12.50 cannot be held exactly"), std::string::npos) << plan.refusal;
  EXPECT_EQ(parseStatementAmount("1.234,56", ',', '.'), 123456000);
  EXPECT_EQ(parseStatementAmount("-0.00001", '.'), -1);
  // Five decimals are the finest step, so this value is turned down and not rounded to 0.
  EXPECT_EQ(parseStatementAmount("0.000001", '.'), std::nullopt);
  EXPECT_EQ(parseStatementAmount("12,5x", ','), std::nullopt);
  EXPECT_EQ(parseStatementAmount("", ','), std::nullopt);
}

}  // namespace
}  // namespace ksd
