/*
 * Runs the program's export command on account files and checks the journal text it prints. One
 * test looks for fixed pieces of text; the JournalReaders tests hand the journal to hledger and
 * ledger and compare their figures with the program's own. For balances, exportAndCheck runs
 * export and check on the same file, and the two lists it returns are matched by position. For
 * standing orders, hledger's forecast dates are set against the dates bookDueEntries books. The
 * reader tests share a temporary folder through their fixture and are skipped where one of the two
 * tools is missing.
 */
#include "app/journal_export.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "app/command_table.hpp"
#include "app/command_text.hpp"
#include "app/file_commands.hpp"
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

// Runs the command inside the test process. A status other than 0 is recorded as a failure with
// the error text, but the output so far is still returned, so the caller's checks run too.
std::string exportOf(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(runCommand(args, withTestCoding(), out, err), 0) << err.str();
  return out.str();
}

TEST(JournalExport, NamesCategoriesPairsTransfersAndWritesRulesBothReadersTake) {
  const std::string j = exportOf({"export", kData + "/ALLES.KTO", "--format", "journal"});
  // The amount stands on the first posting and the second has none; a reader fills in what brings
  // the transaction to zero, so -12.34 on GIRO means 12.34 on Lebensmittel.
  for (const char* expected :
       {// key texts name the other posting, the letter where there is none
        "    Assets:GIRO- KONTO  -12.34\n    Expenses:Lebensmittel\n",
        "    Assets:GIRO- KONTO  -45.00\n    Expenses:S\n",
        "    Assets:GIRO- KONTO  500.00\n    Income:Gehalt\n",
        // the same name twice gets the account's number
        "account Assets:GIRO- KONTO\naccount Assets:SPARBUCH\naccount Assets:GIRO- KONTO 3\n",
        // both halves of a transfer are one transaction, a lone half goes to Transfers
        "1995-02-03 # Sparen  ; Assets:GIRO- KONTO booking 3, key A, transfer with "
        "Assets:SPARBUCH booking 1\n    Assets:GIRO- KONTO  -100.00\n    Assets:SPARBUCH\n",
        "    Assets:GIRO- KONTO  -20.00\n    Assets:Transfers\n",
        // ';' starts no comment, a leading '(' or '*' is no code or status
        "1995-02-02 Bäckerei, Müller #3  ;", "1995-02-05 - (Kasse  ;", "1995-02-06 - *Bonus*  ;",
        // a day past the month's end is the month's last day
        "1995-02-28 Miete  ; Assets:GIRO- KONTO booking 10, key M12\n",
        // rules from the 1st, comments on other days
        "~ monthly from 1995-04-01\n    ; standing order of Assets:GIRO- KONTO: Miete\n",
        "~ every 12 months from 1995-05-01\n", "~ every 4 months from 1995-07-01\n",
        "; standing order of Assets:GIRO- KONTO, every 2 months on day 31 from 1995-05-31: "
        "Sparplan -25.00\n",
        "; pre-booking of Assets:GIRO- KONTO due 1995-06-10: Einmalig -777.00\n"}) {
    EXPECT_NE(j.find(expected), std::string::npos) << expected << "\n---\n" << j;
  }
  // In a paired transfer the SPARBUCH posting carries no amount. This text could only come from
  // SPARBUCH's own half being written as a transaction of its own, which would count the 100.00
  // twice.
  EXPECT_EQ(j.find("Assets:SPARBUCH  100.00"), std::string::npos) << "transfer written twice";
  EXPECT_EQ(j.find("Notiz"), std::string::npos);  // comments carry no amount

  // One account alone: its halves go against Transfers.
  const std::string one =
      exportOf({"export", kData + "/ALLES.KTO", "--format", "journal", "--account", "2"});
  // With account 2 alone the partner booking is outside the export, so SPARBUCH's half now leads
  // with its own sign, 100.00 instead of GIRO's -100.00.
  EXPECT_NE(one.find("    Assets:SPARBUCH  100.00\n    Assets:Transfers\n"), std::string::npos)
      << one;
  EXPECT_EQ(one.find("GIRO"), std::string::npos) << one;
}

// --- the journal read by both readers --------------------------------------

struct ToolRun {
  // Stays -1 when the command could not be started; otherwise it holds what pclose returns, which
  // is 0 for a normal exit with code 0.
  int status = -1;
  std::string out, err;
};

// popen hands back one stream, so the error text takes the way through a file in `dir`. It is read
// after pclose, which waits for the command to end; read earlier, the file could still be
// incomplete.
ToolRun runTool(const std::string& command, const test::TempDir& dir) {
  ToolRun r;
  const std::string errFile = dir.file("tool.err");
  FILE* p = ::popen((command + " 2>'" + errFile + "'").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // fread returns 0 at the end of the output. Appending exactly n bytes keeps the last, partly
  // filled block from bringing along old buffer content.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = ::pclose(p);
  r.err = dir.read("tool.err");
  return r;
}

// The shell's `command -v` exits with 0 when it finds the name; its output is thrown away.
bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Balance per account in units of 1/100, from "NAME<sep>NUMBER" lines.
std::map<std::string, int64_t> balances(const std::string& text, const std::regex& line) {
  std::map<std::string, int64_t> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    // The whole line has to match, so headings and other lines are skipped. Rounding matters
    // because a product such as 12.34 * 100 may fall just beside 1234 in floating point, and
    // cutting it off could lose a hundredth. A name that comes twice keeps its last balance.
    if (std::regex_match(l, m, line)) out[m[1]] = std::llround(std::stod(m[2]) * 100);
  }
  return out;
}

// The two lists belong together by index: checked[i] is the balance of accounts[i]. The caller
// compares their sizes before it relies on that.
struct Exported {
  std::vector<std::string> accounts;  // journal names in the file's order
  std::vector<int64_t> checked;       // check's balance of each, in 1/100
};

Exported exportAndCheck(const std::string& file, const std::string& journal,
                        const test::TempDir& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"export", file, "--format", "journal"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err, checkOut, checkErr;
  EXPECT_EQ(runCommand(args, withTestCoding(), out, err), 0) << err.str();
  dir.write(journal, out.str());
  Exported e;
  std::smatch m;
  std::istringstream j(out.str());
  // Reads the account declarations at the head of the journal and stops at the first line that is
  // none, so they have to come first and without a gap. "account " has eight characters, hence
  // substr(8).
  for (std::string l; std::getline(j, l) && l.rfind("account ", 0) == 0;)
    e.accounts.push_back(l.substr(8));
  // check gets the same extra arguments as export, so both work on the same selection and both
  // read a password where one is needed.
  args = {"check", file};
  args.insert(args.end(), extra.begin(), extra.end());
  runCommand(args, withTestCoding(), checkOut, checkErr);
  std::istringstream c(checkOut.str());
  // Takes the number from an indented account line such as "  1 NAME, balance -12.34". The greedy
  // middle part runs to the last ", balance ", so a comma in the name does no harm.
  const std::regex balance(R"(  \d+ .*, balance (-?[0-9.]+))");
  for (std::string l; std::getline(c, l);)
    if (std::regex_match(l, m, balance)) e.checked.push_back(std::llround(std::stod(m[1]) * 100));
  return e;
}

// GTEST_SKIP in SetUp keeps the test body from running, so the tests can take both tools for
// granted.
class JournalReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("hledger") || !haveTool("ledger")) GTEST_SKIP() << "hledger or ledger missing";
  }
  test::TempDir dir;
};

TEST_F(JournalReaders, ReadEveryFixtureWithoutWarningAndWithTheBalancesOfCheck) {
  // The script fills the temporary folder; BIG5000.KTO and TEN1000.KTO below are taken from there
  // and have to exist before the loop.
  ASSERT_EQ(
      std::system(("python3 '" + kData + "/../../bench/make_files' '" + dir.path() + "'").c_str()),
      0);
  // The coded file is opened twice, by export and by check, so the password is in the pipe twice:
  // two times four letters and a newline are the 10 bytes. The write end is closed so that a
  // reader meets the end of the input instead of waiting. The read end stays open until the cases
  // are done.
  int passwordPipe[2];
  ASSERT_EQ(::pipe(passwordPipe), 0);
  ASSERT_EQ(::write(passwordPipe[1], "HAUS\nHAUS\n", 10), 10);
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
               {kData + "/../import/data/GIRO26.KTO", {}},
               {kData + "/../import/data/LIRE26.KTO", {}}};
  const std::regex hledgerLine(R"re("([^"]+)","(-?[0-9.]+)")re");
  // The tab is the one asked for in ledger's --balance-format below. It keeps account names with
  // blanks in one piece.
  const std::regex ledgerLine("(.+)\t(-?[0-9.]+)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Exported e = exportAndCheck(c.file, "out.journal", dir, c.extra);
    ASSERT_EQ(e.accounts.size(), e.checked.size());
    ASSERT_FALSE(e.accounts.empty());
    const std::string j = "'" + dir.file("out.journal") + "'";
    // --flat prints full account names, which are the keys looked up later, and -N leaves out the
    // total line.
    ToolRun h = runTool("hledger -f " + j + " balance Assets --flat -N -O csv", dir);
    ToolRun l = runTool("ledger -f " + j +
                            " balance Assets --flat --no-total "
                            "--balance-format '%(account)\\t%(display_total)\\n'",
                        dir);
    // Warnings go to the error stream and may leave the status at 0, so an empty error text is
    // required as well.
    for (const ToolRun* r : {&h, &l}) {
      EXPECT_EQ(r->status, 0) << r->err;
      EXPECT_EQ(r->err, "");
    }
    auto hb = balances(h.out, hledgerLine), lb = balances(l.out, ledgerLine);
    for (size_t i = 0; i < e.accounts.size(); ++i) {
      // Both readers leave accounts with a zero balance out of the list. operator[] then supplies
      // 0, which is what check has to report for such an account.
      EXPECT_EQ(hb[e.accounts[i]], e.checked[i]) << "hledger, " << e.accounts[i];
      EXPECT_EQ(lb[e.accounts[i]], e.checked[i]) << "ledger, " << e.accounts[i];
    }
  }
  ::close(passwordPipe[0]);
}

// The dates a reader forecasts from a standing order's rule are the dates the
// program books for it.
TEST_F(JournalReaders, ForecastDatesOfARuleAreTheDueDates) {
  for (const char* key : {"M12", "M 6", "M 4", "M 3", "M 2", "M 1"}) {
    SCOPED_TRACE(key);
    RunState s = test::emptyState(1, "31.12.97");
    // The order starts on the 1st because the export writes a rule for that day; orders on other
    // days become comments, which forecast nothing.
    test::addStanding(s, 0, test::entry("01.02.95", -5000, "Miete", key));
    std::ostringstream journal;
    exportJournal(s, 0, journal);
    ASSERT_NE(journal.str().find("~ "), std::string::npos) << journal.str();
    dir.write("rule.journal", journal.str());

    // Booking changes the same state `s`, so the journal has to be written before it; afterwards
    // the booked dates would be in the ledger as well.
    bookDueEntries(s, 0, 1, 0);
    std::string booked;
    for (const std::string& d : test::ledgerDates(s, 0)) booked += isoDate(d) + "\n";

    // hledger's end date is exclusive, so the forecast reaches 31.12.97, the day the state was
    // made with. grep keeps the date at the start of a transaction and drops the indented
    // postings. M12 is monthly: from 01.02.95 that makes 11 + 12 + 12 = 35 dates.
    ToolRun h = runTool("hledger -f '" + dir.file("rule.journal") +
                            "' print --forecast=1995-01-01..1998-01-01 | grep -o '^[0-9-]*'",
                        dir);
    EXPECT_EQ(h.err, "");
    EXPECT_EQ(h.out, booked);
    // Two empty lists would be equal too; this makes sure that something was booked.
    EXPECT_NE(booked, "");
  }
}

}  // namespace
}  // namespace ksd
