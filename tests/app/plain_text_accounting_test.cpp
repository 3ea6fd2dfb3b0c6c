#include "app/plain_text_accounting.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_table.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "testkit/model/bookings.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

const std::string kData = KSD_TEST_DATA;

CommandSetting withTestCoding() {
  CommandSetting setting;
  setting.codingText = test::kTestCodingText;
  return setting;
}

std::string exportOf(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(runCommand(args, withTestCoding(), out, err), 0) << err.str();
  return out.str();
}

std::string journalOf(const RunState& s, AccountingDialect dialect = AccountingDialect::Common,
                      int account = 0) {
  std::ostringstream out;
  exportPlainTextAccounting(s, account, dialect, out);
  return out.str();
}

void expectHolds(const std::string& journal, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    EXPECT_NE(journal.find(part), std::string::npos) << part << "\n---\n" << journal;
}

TEST(PlainTextAccounting, DeclaresAllAndPairsTransfersAndWritesRulesBothReadersTake) {
  const std::string j = exportOf({"export", kData + "/ALLES.KTO", "--format", "journal"});
  expectHolds(
      j,
      {// the commodity and every account declared; the same name twice gets
       // the account's number
       "commodity EUR\n    format 1000.00 EUR\n\naccount Assets:GIRO- KONTO\naccount "
       "Assets:SPARBUCH\naccount Assets:GIRO- KONTO 3\naccount Assets:Transfers\naccount "
       "Equity:Opening balances\n",
       "account Expenses:Lebensmittel\n", "account Income:Gehalt\n",
       // key texts name the other posting, the letter where there is none
       "    Assets:GIRO- KONTO  -12.34 EUR\n    Expenses:Lebensmittel\n",
       "    Assets:GIRO- KONTO  -45.00 EUR\n    Expenses:S\n",
       "    Assets:GIRO- KONTO  500.00 EUR\n    Income:Gehalt\n",
       // both halves of a transfer are one transaction, a lone half goes to Transfers
       "1995-02-03 # Sparen  ; booking 3 of account 1, key A, transfer with booking 1 of "
       "account 2\n    Assets:GIRO- KONTO  -100.00 EUR\n    Assets:SPARBUCH\n",
       "    Assets:GIRO- KONTO  -20.00 EUR\n    Assets:Transfers\n",
       // ';' starts no comment, a leading '(' or '*' is no code or status
       "1995-02-02 Bäckerei, Müller #3  ;", "1995-02-05 - (Kasse  ;", "1995-02-06 - *Bonus*  ;",
       // a day past the month's end is the month's last day
       "1995-02-28 Miete  ; booking 10 of account 1, key M12\n",
       // rules from the 1st with the text in their comment, comments on other days
       "~ monthly from 1995-04-01\n    ; Miete, standing order 1 of account 1\n",
       "~ every 12 months from 1995-05-01\n", "~ every 4 months from 1995-07-01\n",
       "; standing order 8 of account 1, every 2 months on day 31 from 1995-05-31: "
       "Sparplan -25.00 EUR\n",
       "; pre-booking 11 of account 1, due 1995-06-10: Einmalig -777.00 EUR\n"});
  EXPECT_EQ(j.find("Assets:SPARBUCH  100.00"), std::string::npos) << "transfer written twice";
  EXPECT_EQ(j.find("Notiz"), std::string::npos);  // comments carry no amount

  // One account alone: its halves go against Transfers.
  const std::string one =
      exportOf({"export", kData + "/ALLES.KTO", "--format", "journal", "--account", "2"});
  expectHolds(one, {"    Assets:SPARBUCH  100.00 EUR\n    Assets:Transfers\n"});
  EXPECT_EQ(one.find("GIRO"), std::string::npos) << one;
}

// The dates of the transactions, in the order written.
std::vector<std::string> transactionDates(const std::string& journal) {
  std::vector<std::string> dates;
  std::istringstream in(journal);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] >= '0' && l[0] <= '9') dates.push_back(l.substr(0, 10));
  return dates;
}

TEST(PlainTextAccounting, TransactionsFollowTheirDatesOverAllAccountsAndATransferStandsOnce) {
  RunState s = test::emptyState(3);
  s.lastAccountIndex = 2;
  test::book(s, 0, test::entry("05.01.95", -100, "# Sparen", "A"));
  test::book(s, 0, test::entry("20.01.95", -200, "Brot", "L"));
  test::book(s, 1, test::entry("05.01.95", 100, "# Sparen", "A"));
  test::book(s, 1, test::entry("10.01.95", 300, "Zins", "Z"));
  test::book(s, 2, test::entry("01.01.95", -400, "Bahn", "B"));
  test::book(s, 2, test::entry("31.01.95", -500, "Bahn", "B"));
  const std::string j = journalOf(s);
  EXPECT_EQ(transactionDates(j), (std::vector<std::string>{"1995-01-01", "1995-01-05", "1995-01-10",
                                                           "1995-01-20", "1995-01-31"}))
      << j;
}

// The carry-forward holds what was folded out of the ledger, dated on the
// last booking folded: the ledger's running balance starts from it, so it
// stands before the account's first line, and on that line's day where it
// has no date.
TEST(PlainTextAccounting, TheCarryForwardIsDatedNoLaterThanTheFirstLine) {
  struct Case {
    const char* carried;
    const char* firstLine;  // nullptr: no line
    const char* date;
  } cases[] = {{"31.12.94", "10.01.95", "1994-12-31"}, {"", "10.01.95", "1995-01-10"},
               {"15.02.95", "10.01.95", "1995-01-10"}, {"10.01.95", "10.01.95", "1995-01-10"},
               {"31.04.95", "03.05.95", "1995-04-30"}, {"31.12.94", nullptr, "1994-12-31"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.carried) + " / " + (c.firstLine ? c.firstLine : "no line"));
    RunState s = test::emptyState(1);
    if (c.firstLine) test::book(s, 0, test::entry(c.firstLine, -100, "Brot", "L"));
    s.account(0).carryForward() = test::entry(c.carried, 5000, "", "");
    const std::string j = journalOf(s);
    expectHolds(j, {std::string(c.date) +
                    " Übertrag  ; carry-forward of account 1\n    Assets:Konto  50.00 EUR\n"
                    "    Equity:Opening balances\n"});
    EXPECT_EQ(transactionDates(j).front(), c.date) << j;
  }
}

TEST(PlainTextAccounting, OneCategoryPerKeyByTheSignOfItsTotalWithNamesUniqueAsLeaves) {
  RunState s = test::emptyState(2);
  s.lastAccountIndex = 1;
  s.account(0).name = "Giro";
  s.account(1).name = "Kasse";
  Account& a = s.account(0);
  a.keyTexts['F' - 'A'] = "Freizeit";
  a.keyTexts['G' - 'A'] = "Gehalt";
  a.keyTexts['K' - 'A'] = "Kasse";      // the name of an account
  a.keyTexts['T' - 'A'] = "Tab\tText";  // a control byte in a key text
  s.account(1).keyTexts['F' - 'A'] = "Freizeit";
  test::book(s, 0, test::entry("01.01.95", 250000, "Anfangsbestand", "-"));
  test::book(s, 0, test::entry("02.01.95", -8000, "Kino", "F"));
  test::book(s, 0, test::entry("03.01.95", 4999, "Erstattung Kino", "F"));  // a refund
  test::book(s, 0, test::entry("04.01.95", 300000, "Lohn", "G"));
  test::book(s, 0, test::entry("05.01.95", -2000, "Vorschuss zurück", "G"));
  test::book(s, 0, test::entry("06.01.95", -1000, "Bargeld", "K"));
  test::book(s, 0, test::entry("07.01.95", -500, "Tabak", "T"));
  test::book(s, 0, test::entry("08.01.95", -300, "ohne", "-"));
  test::book(s, 1, test::entry("02.01.95", -1500, "Eis", "F"));
  const std::string j = journalOf(s);
  expectHolds(j, {// a first line without key in an account without carry-forward
                  "1995-01-01 Anfangsbestand  ; booking 1 of account 1, key -\n"
                  "    Assets:Giro  2500.00 EUR\n    Equity:Opening balances\n",
                  "    Assets:Giro  -80.00 EUR\n    Expenses:Freizeit\n",
                  "    Assets:Giro  49.99 EUR\n    Expenses:Freizeit\n",
                  "    Assets:Kasse  -15.00 EUR\n    Expenses:Freizeit\n",
                  "    Assets:Giro  -20.00 EUR\n    Income:Gehalt\n",
                  "    Assets:Giro  -10.00 EUR\n    Expenses:Kasse 2\n",
                  "    Assets:Giro  -5.00 EUR\n    Expenses:Tab Text\n",
                  "    Assets:Giro  -3.00 EUR\n    Expenses:ohne Schlüssel\n"});
  for (const char* never : {"Income:Freizeit", "Expenses:Gehalt", "\t", "○"})
    EXPECT_EQ(j.find(never), std::string::npos) << never << "\n" << j;
}

// A linked standing order is one rule between the two accounts, in both
// dialects; hledger's carries the order's text as its description.
TEST(PlainTextAccounting, ALinkedStandingOrderIsForecastBetweenItsTwoAccounts) {
  RunState s = test::emptyState(2);
  s.lastAccountIndex = 1;
  s.account(0).name = "Giro";
  s.account(1).name = "Sparbuch";
  test::addStanding(s, 0, test::entry("01.04.95", -10000, "# Sparen", "S12"));
  test::addStanding(s, 1, test::entry("01.04.95", 10000, "# Sparen", "S12"));
  test::addStanding(s, 0, test::entry("15.04.95", -2000, "# Extra", "S12"));
  test::addStanding(s, 1, test::entry("15.04.95", 2000, "# Extra", "S12"));
  const std::string common = journalOf(s), hledger = journalOf(s, AccountingDialect::Hledger);
  expectHolds(common, {"~ monthly from 1995-04-01\n    ; # Sparen, standing order 1 of account 1, "
                       "transfer with standing order 1 of account 2\n"
                       "    Assets:Giro  -100.00 EUR\n    Assets:Sparbuch\n"});
  expectHolds(hledger, {"~ monthly from 1995-04-01  # Sparen\n",
                        "~ every 15th day of month from 1995-04-15  # Extra\n    ; standing "
                        "order 2 of account 1, transfer with standing order 2 of account 2\n"
                        "    Assets:Giro  -20.00 EUR\n    Assets:Sparbuch\n"});
  for (const std::string& j : {common, hledger}) {
    EXPECT_EQ(j.find("Transfers"), std::string::npos) << j;
    EXPECT_EQ(j.find("Assets:Sparbuch  "), std::string::npos) << "written twice\n" << j;
  }
}

// --- the journal read by both readers --------------------------------------

struct ToolRun {
  int status = -1;
  std::string out, err;
};

ToolRun runTool(const std::string& command, const test::TempDir& dir) {
  ToolRun r;
  const std::string errFile = dir.file("tool.err");
  FILE* p = ::popen((command + " 2>'" + errFile + "'").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = ::pclose(p);
  r.err = dir.read("tool.err");
  return r;
}

bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Balance per account in units of 1/100, from "NAME<sep>NUMBER" lines.
std::map<std::string, int64_t> balances(const std::string& text, const std::regex& line) {
  std::map<std::string, int64_t> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line)) out[m[1]] = std::llround(std::stod(m[2]) * 100);
  }
  return out;
}

struct Exported {
  std::vector<std::string> accounts;  // the asset accounts in the file's order
  std::vector<int64_t> checked;       // check's balance of each, in 1/100
};

Exported exportAndCheck(const std::string& file, const std::string& format,
                        const std::string& journal, const test::TempDir& dir,
                        const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"export", file, "--format", format};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err, checkOut, checkErr;
  EXPECT_EQ(runCommand(args, withTestCoding(), out, err), 0) << err.str();
  dir.write(journal, out.str());
  Exported e;
  std::smatch m;
  std::istringstream j(out.str());
  for (std::string l; std::getline(j, l);)
    if (l.rfind("account Assets:", 0) == 0 && l != "account Assets:Transfers")
      e.accounts.push_back(l.substr(8));
  args = {"check", file};
  args.insert(args.end(), extra.begin(), extra.end());
  runCommand(args, withTestCoding(), checkOut, checkErr);
  std::istringstream c(checkOut.str());
  const std::regex balance(R"(  \d+ .*, Saldo (-?[0-9.]+))");
  for (std::string l; std::getline(c, l);)
    if (std::regex_match(l, m, balance)) e.checked.push_back(std::llround(std::stod(m[1]) * 100));
  return e;
}

class PeerReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("hledger") || !haveTool("ledger")) GTEST_SKIP() << "hledger or ledger missing";
  }
  test::TempDir dir;
};

// Every fixture and every generated benchmark file passes both readers'
// strict checks in both dialects (ledger reads the common one), and each
// asset account has the balance check reports.
TEST_F(PeerReaders, PassEveryFixtureStrictlyWithTheBalancesOfCheck) {
  ASSERT_EQ(
      std::system(("python3 '" + kData + "/../../bench/make_files' '" + dir.path() + "'").c_str()),
      0);
  int passwordPipe[2];
  ASSERT_EQ(::pipe(passwordPipe), 0);
  ASSERT_EQ(::write(passwordPipe[1], "HAUS\nHAUS\nHAUS\nHAUS\n", 20), 20);
  ::close(passwordPipe[1]);
  const std::string fd = std::to_string(passwordPipe[0]);
  struct Case {
    std::string file;
    std::vector<std::string> extra;
  } cases[] = {{kData + "/ALLES.KTO", {}},
               {kData + "/PLAIN.KTO", {}},
               {kData + "/NODEC.KTO", {}},
               {kData + "/OLD20.KTO", {}},
               {kData + "/OLD40.KTO", {}},
               {kData + "/CODED.KTO", {"--password-fd", fd}},
               {dir.file("BIG5000.KTO"), {}},
               {dir.file("TEN1000.KTO"), {}},
               {dir.file("SMALL100.KTO"), {}},
               {dir.file("MIXED.KTO"), {}},
               {dir.file("FULL4998.KTO"), {}},
               {kData + "/../import/data/GIRO26.KTO", {}},
               {kData + "/../import/data/LIRE26.KTO", {}}};
  const std::regex hledgerLine(R"re("([^"]+)","(-?[0-9.]+) EUR")re");
  const std::regex ledgerLine("(.+)\t(-?[0-9.]+) EUR");
  for (const Case& c : cases) {
    for (const char* format : {"journal", "hledger"}) {
      SCOPED_TRACE(c.file + " as " + format);
      const bool common = std::string(format) == "journal";
      Exported e = exportAndCheck(c.file, format, "out.journal", dir, c.extra);
      ASSERT_EQ(e.accounts.size(), e.checked.size());
      ASSERT_FALSE(e.accounts.empty());
      const std::string j = "'" + dir.file("out.journal") + "'";
      std::vector<ToolRun> runs = {
          runTool("hledger -f " + j + " check -s ordereddates uniqueleafnames", dir),
          runTool("hledger -f " + j + " balance -s Assets --flat -N -O csv", dir)};
      if (common)
        runs.push_back(runTool("ledger -f " + j +
                                   " --strict --pedantic balance Assets --flat --no-total "
                                   "--balance-format '%(account)\\t%(display_total)\\n'",
                               dir));
      for (const ToolRun& r : runs) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
      }
      auto hb = balances(runs[1].out, hledgerLine);
      auto lb = common ? balances(runs[2].out, ledgerLine) : hb;
      for (size_t i = 0; i < e.accounts.size(); ++i) {
        EXPECT_EQ(hb[e.accounts[i]], e.checked[i]) << "hledger, " << e.accounts[i];
        EXPECT_EQ(lb[e.accounts[i]], e.checked[i]) << "ledger, " << e.accounts[i];
      }
    }
  }
  ::close(passwordPipe[0]);
}

// Orders of every repetition count on the 1st, the 15th and the days a month
// may lack, each count in an account of its own, from months of 31, 30 and 28
// or 29 days; pre-bookings in the last account.
RunState everyStepAndDay() {
  RunState s = test::emptyState(8, "31.12.94");
  const char* const keys[] = {"M 1", "M 2", "M 3", "M 4", "M 6", "M12"};
  s.lastAccountIndex = 6;
  for (int count = 0; count < 6; ++count)
    for (const char* day : {"01", "15", "29", "30", "31"})
      for (const char* month : {"01.95", "02.96", "04.95", "11.96"})
        test::addStanding(
            s, count,
            test::entry(std::string(day) + "." + month, -100 - s.account(count).standingCount,
                        std::string("Auftrag ") + day + "." + month, keys[count]));
  for (const char* due : {"10.06.95", "29.02.96", "31.12.97"})
    test::addStanding(s, 6, test::entry(due, -700, std::string("Vorbuchung ") + due, "V"));
  return s;
}

struct Booked {
  std::set<std::string> dates;
  bool onThe1st = false;
  bool pastFebruaryInYearlyRules = false;  // a day past the 28th, a step above a month
};

// The dates the program books for each order up to 31.12.97, by its text.
std::map<std::string, Booked> bookedDates(const RunState& orders) {
  std::map<std::string, Booked> booked;
  for (int i = 0; i <= orders.lastAccountIndex; ++i) {
    const Account& a = orders.account(i);
    for (int slot = 1; slot <= a.standingCount; ++slot) {
      const EntrySlot& order = a.standing(slot);
      RunState one = test::emptyState(1, "31.12.97");
      test::addStanding(one, 0, order);
      bookDueEntries(one, 0, 1, 0);
      Booked& b = booked[order.text];
      for (const std::string& d : test::ledgerDates(one, 0)) b.dates.insert(isoDate(d));
      const int r = repetitionsPerYear(order.key), day = dateNumber(order.date) % 100;
      b.onThe1st = r > 0 && day == 1;
      b.pastFebruaryInYearlyRules = r > 0 && r < 12 && day > 28;
    }
  }
  return booked;
}

// The dates hledger forecasts for each rule's description or, for the
// common dialect, the text in its comment.
std::map<std::string, std::set<std::string>> forecastDates(const std::string& printed) {
  std::map<std::string, std::set<std::string>> dates;
  const std::regex head(R"((\d{4}-\d\d-\d\d) ?(.*))"), comment(R"(    ; ([^,]*), .*)");
  std::istringstream in(printed);
  std::string date, text;
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, head)) {
      date = m[1];
      text = m[2];
      if (text != "") dates[text].insert(date);
    } else if (text == "" && std::regex_match(l, m, comment)) {
      dates[m[1]].insert(date);
    }
  }
  return dates;
}

// The rules pass the strict checks, and hledger's forecast from them is the
// program's own booking of each standing order and pre-booking: all of them
// in hledger's dialect, but for the last day of February in a yearly rule,
// which hledger cannot name and which is a comment instead; those on the 1st
// in the common one.
TEST_F(PeerReaders, ForecastDatesAreTheDatesTheProgramBooks) {
  const RunState orders = everyStepAndDay();
  const auto booked = bookedDates(orders);
  for (AccountingDialect dialect : {AccountingDialect::Common, AccountingDialect::Hledger}) {
    const bool common = dialect == AccountingDialect::Common;
    SCOPED_TRACE(common ? "common" : "hledger");
    const std::string journal = journalOf(orders, dialect);
    dir.write("rules.journal", journal);
    const std::string j = "'" + dir.file("rules.journal") + "'";
    std::vector<ToolRun> checks = {
        runTool("hledger -f " + j + " check -s ordereddates uniqueleafnames", dir)};
    if (common) checks.push_back(runTool("ledger -f " + j + " --strict --pedantic balance", dir));
    for (const ToolRun& r : checks) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
    }
    ToolRun h = runTool(
        "hledger -f '" + dir.file("rules.journal") + "' print --forecast=1995-01-01..1998-01-01",
        dir);
    EXPECT_EQ(h.err, "");
    const auto forecast = forecastDates(h.out);
    for (const auto& [text, b] : booked) {
      SCOPED_TRACE(text);
      std::set<std::string> expected;
      if (!common || b.onThe1st)
        for (const std::string& d : b.dates)
          if (common || !b.pastFebruaryInYearlyRules || d.substr(5, 2) != "02") expected.insert(d);
      EXPECT_EQ(forecast.contains(text) ? forecast.at(text) : std::set<std::string>{}, expected);
      EXPECT_FALSE(b.dates.empty());
    }
    if (!common)
      expectHolds(journal, {"; standing order 10 of account 1: on the last day of February from "
                            "1996, which no yearly rule of hledger names: Auftrag 29.02.96 -1.09 "
                            "EUR\n"});
  }
}

}  // namespace
}  // namespace ksd
