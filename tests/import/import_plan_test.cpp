/*
 * Checks how bank statement lines are turned into an import plan: which lines are already booked,
 * which are new, and which text, key or transfer a new one gets. The helpers build statements in
 * memory, planImport compares them with the bookings of a prepared RunState, and fates puts its
 * verdicts back into the statement's order. bookImport then writes a plan into the accounts, after
 * which a further plan has to find those bookings. The rules parser, the account check, the text
 * builder and the amount parser are also tested directly.
 */
#include "import/import_plan.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "import/import_text.hpp"
#include "platform/cp437.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

StatementLine line(CalendarDay d, int64_t cents, const std::string& party,
                   const std::string& purpose = "") {
  StatementLine l;
  l.date = d;
  // From cents to statement units. The amounts test below has "1.234,56" parse to 123456000, which
  // is 1000 units for each of its 123456 cents.
  l.amount = cents * (kStatementScale / 100);
  l.counterparty = party;
  l.purpose = purpose;
  return l;
}

Statement statementOf(std::vector<StatementLine> lines, const std::string& source = "s") {
  Statement st;
  st.source = source;
  st.lines = std::move(lines);
  // Counted from 1 like the lines of a file, whereas PlannedLine::line, which fates reads, counts
  // from 0.
  for (size_t i = 0; i < st.lines.size(); ++i) st.lines[i].line = static_cast<int>(i + 1);
  return st;
}

// Each line's fate in the statement's order: "new", "skip" or the booking
// number it matched.
std::vector<std::string> fates(const ImportPlan& plan) {
  // The plan is in date order, so the fates are first sorted back by place. The output loop ends
  // at the first place without an entry: a line lost from the plan shortens the result and the
  // comparison fails.
  std::map<size_t, std::string> byPlace;
  for (const PlannedLine& p : plan.lines)
    byPlace[p.line] = p.fate == LineFate::New             ? "new"
                      : p.fate == LineFate::AlreadyBooked ? std::to_string(p.bookedAs)
                                                          : "skip";
  std::vector<std::string> out;
  for (size_t i = 0; byPlace.count(i); ++i) out.push_back(byPlace[i]);
  return out;
}

TEST(ImportPlan, ALineMatchesOneBookingOfItsAmountWithinThreeDays) {
  RunState s = test::emptyState(1, "20.03.26");
  // Booking numbers after the inserts: 31.02. sorts first.
  test::book(s, 0, test::entry("01.03.26", -65000, "Miete", "M12"));       // 2
  test::book(s, 0, test::entry("05.03.26", -1000, "Kiosk Zeitung", "L"));  // 3
  test::book(s, 0, test::entry("05.03.26", -1000, "Laden Brot", "L"));     // 4
  test::book(s, 0, test::entry("10.03.26", -2000, "Tanken", "A"));         // 5
  test::book(s, 0, test::entry("31.02.26", -500, "Beitrag", "B12"));       // 1: is 03.03.
  // A booking can be taken by one line only: three lines fit the two bookings of -1000, so the
  // last of them stays new. 31.02.26 counts on past February's 28 days, 31 - 28 = 3, which makes
  // it 03.03. and puts the line of 04.03. one day away.
  const Statement st = statementOf({
      line({2026, 3, 2}, -65000, "Vermieter", "Miete"),  // a day after the order: 2
      line({2026, 3, 6}, -1000, "Laden", "Brot"),        // the similar text wins: 4
      line({2026, 3, 5}, -1000, "Kiosk"),                // the other one: 3
      line({2026, 3, 5}, -1000, "Kiosk"),                // both are taken: new
      line({2026, 3, 14}, -2000, "Tanken"),              // four days off: new
      line({2026, 3, 4}, -500, "Verein", "Beitrag"),     // a day after 31.02.: 1
      line({2026, 3, 2}, 500, "Verein", "Beitrag"),      // another sign: new
  });
  ImportPlan plan = planImport(s, 0, {st}, {});
  EXPECT_EQ(fates(plan), (std::vector<std::string>{"2", "4", "3", "new", "new", "1", "new"}));
  // Listed in date order.
  std::vector<std::string> dates;
  for (const PlannedLine& p : plan.lines) dates.push_back(p.entry.date.substr(0, 2));
  EXPECT_THAT(dates, testing::ElementsAre("02", "02", "04", "05", "05", "06", "14"));
}

TEST(ImportPlan, TheWindowIsThreeDaysEitherWayAndTheClosestDateWinsBeforeTheText) {
  struct Case {
    CalendarDay day;
    const char* text;
    const char* fate;
  } cases[] = {
      {{2026, 3, 7}, "Tanken", "new"},  // four days before the first
      {{2026, 3, 8}, "Tanken", "1"},    // three days before
      {{2026, 3, 16}, "Kiosk", "2"},    // three days after the second
      {{2026, 3, 17}, "Kiosk", "new"},  // four days after
      // Nearer to the booking of another text than to the similar one.
      {{2026, 3, 10}, "Tankstelle Nord", "1"},
      {{2026, 3, 14}, "Kiosk Zeitung", "2"},
      // As near to both: the similar text.
      {{2026, 3, 12}, "Kiosk", "1"},
      {{2026, 3, 12}, "Tankstelle", "2"},
  };
  RunState s = test::emptyState(1, "20.03.26");
  // The two bookings have the same amount and lie two days apart. A line of 10.03. is one day from
  // the first and three from the second; one of 12.03. is a day from each, so only there does the
  // text decide.
  test::book(s, 0, test::entry("11.03.26", -2000, "Kiosk Zeitung"));           // 1
  test::book(s, 0, test::entry("13.03.26", -2000, "Tanken Tankstelle Nord"));  // 2
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.day.day));
    // Planning leaves the bookings in s as they are, so each case finds both of them free again.
    ImportPlan plan = planImport(s, 0, {statementOf({line(c.day, -2000, c.text)})}, {});
    EXPECT_EQ(fates(plan), std::vector<std::string>{c.fate});
  }
}

// A statement's line of amount 0 (a notice of the bank) imported once is
// found again by its text; a comment of that day with another text is no
// such line.
TEST(ImportPlan, AZeroLineImportedOnceIsNotBookedAgain) {
  RunState s = test::emptyState(1, "20.03.26");
  test::book(s, 0, test::entry("05.03.26", 0, "Eigene Notiz", ""));
  const Statement st = statementOf({line({2026, 3, 5}, 0, "Bank", "Kontoabschluss")});
  ImportPlan first = planImport(s, 0, {st}, {});
  // Amount and day agree with the note, yet the line is new, because for amount 0 the text has to
  // fit. For other amounts it need not: the window test above matches "Tanken" of 08.03. to "Kiosk
  // Zeitung".
  ASSERT_EQ(fates(first), std::vector<std::string>{"new"});
  // Books the planned entry itself, so the account holds exactly the text the import would write.
  // It sorts behind the note of the same day and becomes number 2.
  test::book(s, 0, first.lines[0].entry);
  EXPECT_EQ(fates(planImport(s, 0, {st}, {})), std::vector<std::string>{"2"});
}

TEST(ImportPlan, ALineOfTheWorkingDateIsBookedOneOfTheDayAfterIsNot) {
  // The second argument is the working date the limit is measured against: a line of 20.03. is
  // still planned as new, one of 21.03. is skipped with its reason.
  RunState s = test::emptyState(1, "20.03.26");
  const Statement st =
      statementOf({line({2026, 3, 19}, -100, "Vortag"), line({2026, 3, 20}, -200, "Arbeitsdatum"),
                   line({2026, 3, 21}, -300, "Folgetag")});
  ImportPlan plan = planImport(s, 0, {st}, {});
  EXPECT_EQ(fates(plan), (std::vector<std::string>{"new", "new", "skip"}));
  EXPECT_EQ(whyText(plan.lines[2], {st}), "nach dem Arbeitsdatum");
}

TEST(ImportPlan, LaterStatementsOfARunSeeTheEarlierOnesNewLinesAsBooked) {
  RunState s = test::emptyState(1, "20.03.26");
  test::book(s, 0, test::entry("01.03.26", -65000, "Miete", "M12"));  // 1
  const Statement first =
      statementOf({line({2026, 3, 1}, -65000, "Vermieter", "Miete"),
                   line({2026, 3, 5}, -1000, "Kiosk"), line({2026, 3, 5}, -1000, "Kiosk")},
                  "camt");
  // The other bank format: another text, a day off (value date), one more line.
  const Statement second =
      statementOf({line({2026, 3, 2}, -65000, "VERMIETER"), line({2026, 3, 6}, -1000, "KIOSK"),
                   line({2026, 3, 6}, -1000, "KIOSK"), line({2026, 3, 9}, -3000, "Stadtwerke")},
                  "mt940");
  ImportPlan plan = planImport(s, 0, {first, second}, {});
  // fates is no help here, since a match can also be a new line of an earlier statement;
  // earlierStatement is then that statement's index, and negative otherwise. The plan lists one
  // statement after the other, so the dates start again at the fourth line. That line matches
  // booking 1 although the first statement already did: a booking is used up per statement, not
  // per run. The two Kiosk lines of the first statement likewise serve the two of the second.
  std::vector<std::string> got;
  for (const PlannedLine& p : plan.lines)
    got.push_back(p.fate == LineFate::New   ? "new"
                  : p.earlierStatement >= 0 ? "in " + std::to_string(p.earlierStatement)
                                            : std::to_string(p.bookedAs));
  EXPECT_THAT(got, testing::ElementsAre("1", "new", "new", "1", "in 0", "in 0", "new"));
  EXPECT_EQ(plan.newCount(), 3);
}

TEST(ImportPlan, KeysComeFromTheRulesThenFromTheLatestBookingOfTheCounterparty) {
  RunState s = test::emptyState(1, "20.03.26");
  // One counterparty, two keys: the "Gas" line below has to get S from March, not E from February.
  test::book(s, 0, test::entry("01.02.26", -100, "Stadtwerke Strom Jan", "E"));
  test::book(s, 0, test::entry("01.03.26", -100, "Stadtwerke Strom Feb", "S"));
  // The comment and the blank line give no rule. "BAHN" finds "Deutsche Bahn AG", so case does not
  // count. What follows the key replaces the booking text; "müller=L" has none and sets the key
  // alone.
  const std::vector<ImportRule> rules =
      parseImportRules("# rules\nBAHN = R Bahnfahrt\n\nmüller=L\nspotify = F\n").rules;
  Statement st;
  st.lines = {line({2026, 3, 10}, -700, "Deutsche Bahn AG", "Ticket"),
              line({2026, 3, 10}, -800, "Bäckerei", "Müller Brot"),
              line({2026, 3, 10}, -900, "Stadtwerke", "Gas"),
              line({2026, 3, 10}, -950, "Unbekannt", "#123 Rechnung, \"dringend\" #"),
              // The rule sees the whole purpose, past the booking text's length.
              line({2026, 3, 10}, -999, "PayPal (Europe) S.a.r.l. et Cie., S.C.A.",
                   "1040476658521 PP.6079.PP . Ihr Einkauf bei Spotify AB")};
  ImportPlan plan = planImport(s, 0, {st}, rules);
  // The five lines share one date, so the plan keeps their order and can be indexed by it. The
  // assertion keeps the indexing below within range. Key and text are joined to compare both at
  // once: "RBahnfahrt" is key R with the text "Bahnfahrt".
  ASSERT_EQ(plan.lines.size(), 5u);
  EXPECT_EQ(plan.lines[0].entry.key + plan.lines[0].entry.text, "RBahnfahrt");
  EXPECT_EQ(plan.lines[1].entry.key, "L");
  EXPECT_EQ(plan.lines[2].entry.key, "S");  // the latest one
  // The typed-text rules: quotes apostrophes, no '#' at the ends.
  EXPECT_EQ(plan.lines[3].entry.key + plan.lines[3].entry.text, "-Unbekannt #123 Rechnung 'drin");
  EXPECT_EQ(plan.lines[4].entry.key + plan.lines[4].entry.text, "FSpotify PayPal");

  using testing::HasSubstr, testing::ThrowsMessage;
  for (const char* bad :
       {"Bahn R\n", "ok = A\nBahn = 7\n", "ok = A\nsparbuch = #x\n", "ok = A\nkonto DE12 = #\n"})
    EXPECT_THAT([&] { parseImportRules(bad); },
                ThrowsMessage<std::invalid_argument>(HasSubstr(
                    std::string("Zeile ") + (std::string(bad).starts_with("ok") ? "2 " : "1 "))))
        << bad;
}

TEST(ImportPlan, TheRulesFileNamesAccountsAndTransfersInEitherEncoding) {
  // Windows-1252: "grünwald = X", a transfer with a comment after it.
  const ImportRules r = parseImportRules(
      "gr\xFCnwald = X\r\n# Sparen\r\nsparbuch = #2 Sparen  # monatlich\r\n"
      "Konto DE12 3704 0044 0532 0130 00 = 1\r\n");
  // Two rules from three '#' signs: one at the start of a line makes it a comment, the one right
  // after '=' begins a transfer, and a later one on the same line begins a comment.
  ASSERT_EQ(r.rules.size(), 2u);
  EXPECT_EQ(r.rules[0].needle, cp437Upper(toCp437("grünwald")));
  // The account number as the file writes it, counted from 1. PlannedLine::transferTo is an index
  // counted from 0, so the transfer test below expects 1 for "#2".
  EXPECT_EQ(r.rules[1].transferTo, 2);
  EXPECT_EQ(r.rules[1].text, "Sparen");
  ASSERT_EQ(r.accounts.size(), 1u);
  EXPECT_EQ(r.accounts[0].bankAccount, "DE12370400440532013000");
  EXPECT_EQ(r.accounts[0].number, 1);
  // This IBAN holds the bank code 37040044 and the ten-digit account number 0532013000. It equals
  // the form "bank code/number" even without the leading zero, and the account number alone. One
  // differing digit in either part, or an empty text, is no match.
  for (const char* same : {"DE12370400440532013000", "37040044/532013000", "0532013000"})
    EXPECT_TRUE(sameBankAccount("DE12 3704 0044 0532 0130 00", same)) << same;
  for (const char* other : {"DE12370400440532013001", "37040045/532013000", ""})
    EXPECT_FALSE(sameBankAccount("DE12 3704 0044 0532 0130 00", other)) << other;

  Statement st;
  st.source = "giro.xml";
  st.account = "DE12370400440532013000";
  EXPECT_TRUE(checkStatementAccount(st, 1, r.accounts).confirmed);
  EXPECT_THAT(
      checkStatementAccount(st, 2, r.accounts).refusal,
      testing::HasSubstr("'DE12370400440532013000', laut Regeldatei Konto 1, nicht Konto 2"));
  // The check works in both directions: a known IBAN must go to its own account, and an account
  // the rules tie to an IBAN takes no other. If neither side is named, as for account 2 below, the
  // result is neither refused nor confirmed.
  st.account = "DE99370400440000000001";
  EXPECT_THAT(checkStatementAccount(st, 1, r.accounts).refusal,
              testing::HasSubstr("Konto 1 laut Regeldatei von DE12370400440532013000"));
  const AccountCheck unnamed = checkStatementAccount(st, 2, r.accounts);
  EXPECT_TRUE(unnamed.refusal.empty());
  EXPECT_FALSE(unnamed.confirmed);
}

TEST(ImportPlan, ATransferRuleBooksBothHalvesAndTheOtherStatementMatchesItsHalf) {
  RunState s = test::emptyState(2, "20.03.26");
  // Makes the second account exist; without it "#2" would point past the last account, the case
  // refused at the end of this test.
  s.lastAccountIndex = 1;
  const std::vector<ImportRule> rules = parseImportRules("sparbuch = #2\ngiro = #1\n").rules;
  ImportPlan plan =
      planImport(s, 0, {statementOf({line({2026, 3, 3}, -20000, "Sparbuch Anna")})}, rules);
  ASSERT_EQ(plan.newCount(), 1);
  EXPECT_EQ(plan.lines[0].transferTo, 1);
  ASSERT_TRUE(bookImport(s, 0, plan));
  ASSERT_EQ(s.account(1).lastSlot, kFirstLedgerSlot);
  EXPECT_EQ(s.account(0).slot(kFirstLedgerSlot).text, "#Sparbuch Anna");
  EXPECT_EQ(s.account(1).slot(kFirstLedgerSlot).text, "#Sparbuch Anna");
  EXPECT_EQ(s.account(1).slot(kFirstLedgerSlot).amount, 20000);

  // The savings account's own statement a day later: its half is booked.
  plan = planImport(s, 1, {statementOf({line({2026, 3, 4}, 20000, "Giro Anna")})}, rules);
  // The rule "giro = #1" fits this line as well, but the match with the booked half comes first,
  // so the transfer is not booked a second time from the other side.
  EXPECT_EQ(fates(plan), std::vector<std::string>{"1"});

  // A transfer to the own account or to none the file has refuses the import.
  for (const char* bad : {"sparbuch = #1\n", "sparbuch = #3\n"}) {
    // The plan is for index 0, which is account 1, so "#1" is the account itself, and "#3" lies
    // past the two that exist. The problem is reported in plan.refusal, not thrown.
    plan = planImport(s, 0, {statementOf({line({2026, 3, 5}, -100, "Sparbuch")})},
                      parseImportRules(bad).rules);
    EXPECT_NE(plan.refusal.find("die Regel 'SPARBUCH = #"), std::string::npos) << plan.refusal;
  }
}

TEST(ImportPlan, TextsNameTheCounterpartyWithoutItsLegalFormThenWhatThePurposeSays) {
  struct Case {
    const char* party;
    const char* purpose;
    const char* text;
  } cases[] = {
      {"Stadtwerke Musterstadt GmbH", "Abschlag Strom 03/2026 Vertrag 1234567",
       "Stadtwerke Musterstadt Abschl"},
      {"Stadtwerke GmbH", "Gas Abschlag", "Stadtwerke Gas Abschlag"},
      {"Stadtwerke GmbH", "Strom Abschlag", "Stadtwerke Strom Abschlag"},
      {"Muster GmbH & Co. KG", "Gehalt März", "Muster Gehalt März"},
      {"Sportverein Blau-Weiß e.V.", "Beitrag", "Sportverein Blau-Weiß Beitrag"},
      {"PayPal (Europe) S.a.r.l. et Cie, S.C.A.",
       "1040476658521/PP.6079.PP/. Spotify AB, Ihr Einkauf bei Spotify AB", "Spotify PayPal"},
      {"Klarna Bank AB", "Zalando SE Bestellung 10203040506", "Zalando Bestellung Klarna"},
      {"Amazon Payments Europe S.C.A.", "028-1234567-1234567 Amazon.de",
       "Amazon.de Amazon Payments"},
      {"REWE Markt GmbH", "SEPA-Lastschrift Einkauf vom 02.03.", "REWE Markt"},
      {"Stadtwerke Berlin Aktiengesellschaft", "SEPA-Überweisung Abschlag",
       "Stadtwerke Berlin Abschlag"},
      {"Laden", "Kto/IBAN: DE0212030000 Buchungstext: Laden sagt danke Laden//", "Laden sagt"},
      {"AG", "", "AG"},
  };
  // The first case shows the cut: "Stadtwerke Musterstadt Abschl" breaks off inside "Abschlag"
  // after 29 characters. For PayPal, Klarna and Amazon Payments the shop named in the purpose
  // comes first and the payment service after it. A legal form on its own, "AG", is kept, as
  // nothing else would be left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.party);
    const std::string text = statementLineText(c.party, c.purpose).text;
    EXPECT_EQ(text, bookingTextOf(c.text));
    EXPECT_LE(text.size(), kImportTextLength);
  }
}

TEST(ImportPlan, AmountsAreExactInTheFilesUnits) {
  RunState s = test::emptyState(1, "20.03.26");
  // The file now holds whole units only: -12.00 becomes -12, while -12.50 has no exact value and
  // sets the refusal instead of being rounded.
  s.amountScale = 1;
  Statement st;
  st.lines = {line({2026, 3, 1}, -1200, "x"), line({2026, 3, 2}, -1250, "y")};
  ImportPlan plan = planImport(s, 0, {st}, {});
  EXPECT_EQ(plan.lines[0].entry.amount, -12);
  EXPECT_NE(plan.refusal.find("-12.50 ist in der Datei nicht genau zu halten"), std::string::npos)
      << plan.refusal;
  // One unit is the fifth decimal, so "-0.00001" gives -1 and a sixth decimal is refused. So are
  // trailing characters and an empty text.
  EXPECT_EQ(parseStatementAmount("1.234,56", ',', '.'), 123456000);
  EXPECT_EQ(parseStatementAmount("-0.00001", '.'), -1);
  EXPECT_EQ(parseStatementAmount("0.000001", '.'), std::nullopt);
  EXPECT_EQ(parseStatementAmount("12,5x", ','), std::nullopt);
  EXPECT_EQ(parseStatementAmount("", ','), std::nullopt);
}

}  // namespace
}  // namespace ksd
