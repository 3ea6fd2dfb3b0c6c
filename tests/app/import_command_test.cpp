/*
 * Puts account files into a temporary folder, imports bank statements into them with the import
 * command and reads the ledger back from disk. The fixture's members steer a run: import() turns
 * intoAccount and rules into arguments and answers the command's question from answer and
 * haveTerminal, while ledger() loads the saved file again, so comparisons see what was written and
 * not what was printed. Several tests of refusals also compare the file's bytes before and after.
 * Status 1 stands for a refusal or an unconfirmed run, 2 for input or arguments that cannot be
 * used.
 */
#include "app/command_table.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/command_file.hpp"
#include "app/command_save.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "store/strong_file.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

const std::string kStatements = std::string(KSD_TEST_DATA) + "/../import/data/";

struct Result {
  int status;
  std::string out, err;
};

// An import into a copy of the test account in a temporary folder.
class ImportCommand : public ::testing::Test {
 protected:
  // Tests also call this to go back to the starting files between runs. That is why it removes
  // GIRO26.OLD, which an earlier import leaves behind; the backup folder is not emptied.
  void SetUp() override {
    dir.write("GIRO26.KTO", readFixture("GIRO26.KTO"));
    dir.write("LIRE26.KTO", readFixture("LIRE26.KTO"));
    removeHostFile(dir.file("GIRO26.OLD"));
  }

  static std::string readFixture(const std::string& name) {
    return hostPathFiles().readFile(kStatements + name);
  }

  // Names in statements are looked up in the fixture folder, while options are passed as they are,
  // so a test can also name a statement in the temporary folder there. They come last, so that
  // --rules or --today given as an option follows the default and is expected to win over it.
  Result import(std::vector<std::string> statements, std::vector<std::string> options = {},
                const std::string& file = "GIRO26.KTO") {
    std::vector<std::string> args = {"import", dir.file(file), "--account", intoAccount};
    for (const std::string& s : statements) args.push_back(kStatements + s);
    args.insert(args.end(), {"--today", "20.03.26", "--rules", rules});
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out, err;
    CommandSetting setting{"TESTCODINGTXT",
                           dir.path(),
                           "",
                           [this](const std::string&, std::string& a) {
                             // The hook runs after the command has reached its question and before
                             // it gets the answer, so a test can change the file in between.
                             if (whileAsking) whileAsking();
                             a = answer;
                             return haveTerminal;
                           },
                           {},
                           {}};
    int status = runCommand(args, setting, out, err);
    return {status, out.str(), err.str()};
  }

  // The ledger lines of account 1 as "date amount key text".
  std::vector<std::string> ledger(const std::string& file = "GIRO26.KTO") {
    CommandLoad load = loadFileForCommand(dir.file(file), passwordFd, "TESTCODINGTXT");
    if (!load.loaded()) {
      // A file that does not open gives its reason and an empty list, so the caller's comparison
      // fails as well instead of reading a missing state.
      ADD_FAILURE() << load.reason();
      return {};
    }
    std::vector<std::string> lines;
    const Account& a = load.file().state.account(0);
    // lastSlot itself holds a line, so the loop includes it. Amounts are listed in the file's
    // smallest unit: -4230 is the bank's -42.30.
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      lines.push_back(e.date + " " + std::to_string(e.amount) + " " + e.key + " " +
                      cp437ToUtf8(e.text));
    }
    return lines;
  }

  test::TempDir dir;
  std::string answer = "y";
  bool haveTerminal = true;
  std::function<void()> whileAsking;
  std::string intoAccount = "1";
  std::string rules = kStatements + "rules";
  std::optional<int> passwordFd;
};

// Account 1 after the March statement. The rent is already in the fixture and is matched, not
// added; the line of 15.02. is older than the statement's opening balance of 01.03.
const std::vector<std::string> kMonthBooked = {
    "15.02.26 -1200 L Bäckerei Müller Brot",    "01.03.26 -65000 M12 Miete",
    "02.03.26 250000 G Muster Gehalt März",     "02.03.26 -4230 L Bäckerei Müller",
    "03.03.26 -1999 V Versand Bestellung 4711", "05.03.26 1999 V Versand Storno Bestellung 471",
};

TEST_F(ImportCommand, EveryFormatBooksTheNewLinesOnceAndChecksTheClosingBalance) {
  struct Case {
    const char* file;
    std::vector<std::string> options;
    // Whether the command can compare a closing balance; for the cases marked false the
    // confirmation must be absent, not just unchecked.
    bool closingBalance;
  } cases[] = {
      {"camt053_v02.xml", {}, true},
      {"camt053_v04.xml", {}, true},
      {"camt053_v08.xml", {}, true},
      {"mt940.sta", {}, true},
      {"sparkasse.csv", {}, false},
      {"ing.csv", {}, false},
      {"dkb.csv", {}, true},
      {"deutsche_bank.csv", {}, true},
      {"own.csv", {"--profile-file", kStatements + "own.profile"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    Result r = import({c.file}, c.options);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ledger(), kMonthBooked) << r.out;
    EXPECT_NE(r.out.find("schon gebucht Nr. 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("übersprungen: nach dem Arbeitsdatum"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Kontostand stimmt") != std::string::npos, c.closingBalance) << r.out;
    EXPECT_TRUE(dir.exists("GIRO26.OLD"));

    // The bytes after the first run are the measure: a second run that finds nothing new must
    // leave the file exactly alike.
    const std::string once = dir.read("GIRO26.KTO");
    r = import({c.file}, c.options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("nichts Neues: 5 Zeilen schon gebucht"), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("GIRO26.KTO"), once);
  }
}

TEST_F(ImportCommand, OverlappingStatementsAddOnlyWhatIsNew) {
  for (auto [first, second] : {std::pair{"camt053_v04.xml", "camt052_overlap.xml"},
                               std::pair{"mt940.sta", "mt940_overlap.sta"},
                               std::pair{"sparkasse.csv", "sparkasse_overlap.csv"}}) {
    SCOPED_TRACE(second);
    SetUp();
    ASSERT_EQ(import({first}, {"--yes"}).status, 0);
    Result r = import({second}, {"--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = kMonthBooked;
    // The rule gives key and text.
    expected.push_back("09.03.26 -3000 E Strom Stadtwerke");
    EXPECT_EQ(ledger(), expected) << r.out;
  }
  // Both in one run: the repeated line is in the first statement already.
  SetUp();
  Result r = import({"mt940.sta", "mt940_overlap.sta"}, {"--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("schon in Auszug 1"), std::string::npos) << r.out;
  EXPECT_EQ(ledger().size(), kMonthBooked.size() + 1);
  EXPECT_NE(import({"camt052_overlap.xml"}).out.find("übersprungen: noch nicht gebucht"),
            std::string::npos);
}

TEST_F(ImportCommand, OneRunOfOverlappingStatementsBooksEachLineOnce) {
  // The same month as CAMT and as MT940, and the same file under another name.
  dir.write("copy.xml", readFixture("camt053_v04.xml"));
  Result r = import({"camt053_v04.xml", "mt940.sta"}, {"--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ledger(), kMonthBooked) << r.out;
  EXPECT_NE(r.out.find("schon in Auszug 1"), std::string::npos) << r.out;
  // Opening 1000.00, less 650.00 rent, plus 2500.00 salary, less 42.30 gives 2807.70; the 19.99
  // order and its reversal cancel out. Both statements close on it because the second one's lines
  // were matched to the first.
  EXPECT_NE(r.out.find("Auszug 1: Endsaldo 05.03.26 2807.70: Kontostand stimmt"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Auszug 2: Endsaldo 05.03.26 2807.70: Kontostand stimmt"), std::string::npos)
      << r.out;

  SetUp();
  // copy.xml lies in the temporary folder, so the arguments are written out. The default setting
  // has no callback for the question; --yes lets the run do without it.
  std::vector<std::string> args = {"import",
                                   dir.file("GIRO26.KTO"),
                                   "--account",
                                   "1",
                                   kStatements + "camt053_v04.xml",
                                   dir.file("copy.xml"),
                                   "--today",
                                   "20.03.26",
                                   "--yes",
                                   "--rules",
                                   kStatements + "rules"};
  std::ostringstream out, err;
  ASSERT_EQ(runCommand(args, {}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("copy.xml: derselbe Auszug wie"), std::string::npos) << out.str();
  EXPECT_EQ(ledger(), kMonthBooked) << out.str();

  // Every line matched: said so, for the run or for one statement of it.
  r = import({"mt940.sta", "mt940_overlap.sta"}, {"--yes"});
  EXPECT_NE(r.out.find("Auszug 1: nichts Neues: 5 Zeilen schon gebucht, 1 übersprungen"),
            std::string::npos)
      << r.out;
  // The second statement still brings the line of 09.03., so only the first is reported as old.
  // That line is booked now, which is why the next run finds both of its lines.
  EXPECT_EQ(r.out.find("Auszug 2: nichts Neues"), std::string::npos) << r.out;
  r = import({"mt940_overlap.sta"});
  EXPECT_NE(r.out.find("nichts Neues: alle 2 Zeilen schon gebucht"), std::string::npos) << r.out;
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    const std::string row = r.out.substr(at, end - at);
    // A dot at index 2 marks a row that starts with a date such as 09.03.26. Bytes of the form
    // 10xxxxxx continue a UTF-8 character and are not counted, so ü with its two bytes is one
    // column of the 80.
    if (row.size() > 2 && row[2] == '.') {  // a table row
      EXPECT_LE(std::count_if(row.begin(), row.end(), [](char c) { return (c & 0xC0) != 0x80; }),
                80)
          << row;
    }
  }
}

TEST_F(ImportCommand, TheDueEntriesAreBookedFirstSoTheBanksLinesFindThem) {
  // Last saved on 15.01. with the monthly rent next due on 01.02.
  std::string file = readFixture("GIRO26.KTO");
  // Changes the first occurrence only. ASSERT_NE leaves just the lambda, so a text that is not
  // found is recorded as a failure while the test runs on.
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = file.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    file.replace(at, from.size(), to);
  };
  // The edits belong together: the working date goes back, the number 52 drops by one along with
  // the rent line that is taken out, and the standing order is next due on 01.02. instead of
  // 01.04.
  replace("\"19.03.26*\"", "\"15.01.26*\"");
  replace("\"GIRO\",\" 100\",52,1", "\"GIRO\",\" 100\",51,1");
  replace("\"01.04.26\",\"Miete\"", "\"01.02.26\",\"Miete\"");
  replace("\"01.03.26\",\"Miete\",\"M12\",-65000\r\n", "");
  dir.write("GIRO26.KTO", file);

  Result r = import({"camt053_v04.xml"}, {"--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Up to the working day 20.03.26 the rent falls due on 01.02. and 01.03., hence two bookings.
  // The second becomes number 3, after the one of 01.02. and the line of 15.02., and the bank's
  // rent is matched to it.
  EXPECT_NE(r.out.find("Beim Öffnen gebucht: 2 Buchungen"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Hausverwaltung Schäfer Miete  schon gebucht Nr. 3"), std::string::npos)
      << r.out;
  std::vector<std::string> expected = kMonthBooked;
  expected.insert(expected.begin(), "01.02.26 -65000 M12 Miete");
  EXPECT_EQ(ledger(), expected);
  // The file now says when it was opened: nothing is due again.
  r = import({"camt053_v04.xml"});
  EXPECT_EQ(r.out.find("Beim Öffnen gebucht"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nichts Neues"), std::string::npos) << r.out;
}

TEST_F(ImportCommand, AnImportThatFillsTheAccountSaysWhatItFoldsBeforeTheQuestion) {
  {
    CommandLoad load = loadFileForCommand(dir.file("GIRO26.KTO"), std::nullopt, "TESTCODINGTXT");
    ASSERT_TRUE(load.loaded()) << load.reason();
    RunState& s = load.file().state;
    s.workingDate = "19.03.26";
    s.workingDateNumber = dateNumber(s.workingDate);
    Account& a = s.account(0);
    // Stops two short of the limit, too little room for what the statement adds. Lines below slot
    // 200 are dated 05.01.26, so the 50 oldest all carry the day that the message has to name.
    while (a.lastSlot < a.slotLimit() - 2) {
      a.workSlot() = {a.lastSlot < 200 ? "05.01.26" : "10.02.26", "Alt", "A", -1};
      ASSERT_EQ(insertByDate(s, 0, dateNumber(a.workSlot().date)), InsertOutcome::Inserted);
    }
    ASSERT_TRUE(saveFileForCommand(dir.file("GIRO26.KTO"), s, "").saved);
  }
  // Taken after the filling, since this full file is what a declined import must leave and a
  // confirmed one must back up.
  const std::string before = dir.read("GIRO26.KTO");
  answer = "n";
  Result r = import({"camt053_v04.xml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Konto 1 ist voll: die 50 ältesten Buchungen bis 05.01.26 gehen in den "
                       "Übertrag ein"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.read("GIRO26.KTO"), before);
  // Confirmed, the version before the fold stays on disk.
  answer = "j";
  ASSERT_EQ(import({"camt053_v04.xml"}).status, 0);
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("backup")))
    kept = kept || dir.read("backup/" + entry.path().filename().string()) == before;
  EXPECT_TRUE(kept);
}

TEST_F(ImportCommand, AStatementGoesOnlyIntoTheAccountItBelongsTo) {
  const std::string before = dir.read("GIRO26.KTO");
  // No konto line: the savings account's balance is not the statement's
  // opening balance, and that is said before the question.
  intoAccount = "2";
  answer = "n";
  Result r = import({"camt053_v04.xml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Auszug 1: Anfangssaldo 1000.00, das Konto hat am 01.03.26 0.00: "
                       "Unterschied 1000.00"),
            std::string::npos)
      << r.out;
  intoAccount = "1";
  EXPECT_EQ(import({"camt053_v04.xml"}, {"--dry-run"}).out.find("Anfangssaldo"), std::string::npos);

  // The account may be given as an IBAN with blanks or as bank code and account number: characters
  // 5 to 12 of DE02120300000000202051 are 12030000, and the rest is 202051 with leading zeros. The
  // last two cases refuse, one for a known IBAN aimed at account 2, one for account 1 tied to
  // another IBAN.
  struct Case {
    const char* konto;
    const char* account;
    const char* refusal;  // nullptr: imported
  } cases[] = {
      {"konto DE02 1203 0000 0000 2020 51 = 1", "1", nullptr},
      {"konto 12030000/202051 = 1", "1", nullptr},
      {"konto DE02 1203 0000 0000 2020 51 = 1", "2",
       "'DE02120300000000202051', laut Regeldatei Konto 1, nicht Konto 2"},
      {"konto DE99 1203 0000 0000 0000 01 = 1", "1",
       "'DE02120300000000202051', Konto 1 laut Regeldatei von DE99120300000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.konto);
    dir.write("rules", std::string(c.konto) + "\n");
    rules = dir.file("rules");
    intoAccount = c.account;
    // A dry run leaves the file alone, so the cases cannot influence each other and the last
    // comparison covers them all.
    r = import({"camt053_v04.xml"}, {"--dry-run"});
    if (!c.refusal) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out.find("Anfangssaldo"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(dir.read("GIRO26.KTO"), before);
}

TEST_F(ImportCommand, ADryRunOrAnUnconfirmedRunWritesNothing) {
  const std::string before = dir.read("GIRO26.KTO");
  Result r = import({"camt053_v04.xml"}, {"--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Kontostand nachher 2807.70"), std::string::npos) << r.out;
  answer = "n";
  EXPECT_EQ(import({"camt053_v04.xml"}).status, 1);
  // Without a terminal there is no one to confirm, and the message has to point to --yes.
  haveTerminal = false;
  r = import({"camt053_v04.xml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  EXPECT_EQ(dir.read("GIRO26.KTO"), before);
  EXPECT_FALSE(dir.exists("GIRO26.OLD"));
}

TEST_F(ImportCommand, TheSaveKeepsTheReplacedVersionAndLeavesAFileChangedMeanwhile) {
  const std::string before = dir.read("GIRO26.KTO");
  ASSERT_EQ(import({"camt053_v04.xml"}).status, 0);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("backup")))
    kept.push_back(entry.path().filename().string());
  // The one save leaves the replaced bytes twice, in the dated backup and in GIRO26.OLD.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(dir.read("backup/" + kept[0]), before);
  EXPECT_EQ(dir.read("GIRO26.OLD"), before);

  // Another program writes the file while the question waits.
  SetUp();
  // The other writer is played by the hook, which adds a line break after the command has read the
  // file. The expected bytes are worked out beforehand from the same content and must survive the
  // refusal.
  whileAsking = [this] { dir.write("GIRO26.KTO", dir.read("GIRO26.KTO") + "\r\n"); };
  const std::string changed = dir.read("GIRO26.KTO") + "\r\n";
  Result r = import({"camt053_v04.xml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("inzwischen geändert"), std::string::npos) << r.err;
  EXPECT_EQ(dir.read("GIRO26.KTO"), changed);
}

TEST_F(ImportCommand, AFileOpenInASessionIsRefused) {
  // The lock is taken as a session would and stays held until the test ends; --yes does not get
  // past it.
  const FileLock session = lockFileForCommand(dir.file("GIRO26.KTO"));
  ASSERT_TRUE(session.held());
  Result r = import({"camt053_v04.xml"}, {"--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ist in einer Sitzung oder einem anderen Befehl offen"), std::string::npos)
      << r.err;
  EXPECT_FALSE(dir.exists("GIRO26.OLD"));
}

TEST_F(ImportCommand, AnAmountTheFileCannotHoldRefusesTheWholeImport) {
  const std::string before = dir.read("LIRE26.KTO");
  Result r = import({"mt940.sta"}, {"--yes"}, "LIRE26.KTO");
  EXPECT_EQ(r.status, 1);
  // The -42.30 has decimals that the file cannot hold, and one such line stops the whole statement
  // instead of being rounded or left out.
  EXPECT_NE(
      r.err.find("mt940.sta Zeile 9: der Betrag -42.30 ist in der Datei nicht genau zu halten"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(dir.read("LIRE26.KTO"), before);
}

TEST_F(ImportCommand, ACodedFileStaysCodedUnderItsPassword) {
  {
    CommandLoad load = loadFileForCommand(dir.file("GIRO26.KTO"), std::nullopt, "TESTCODINGTXT");
    ASSERT_TRUE(load.loaded()) << load.reason();
    load.file().state.workingDate = "15.01.26";
    const CommandSave saved = saveFileForCommand(dir.file("GIRO26.KTO"), load.file().state, "HAUS");
    ASSERT_TRUE(saved.saved) << saved.reason;
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The password is there twice, 10 bytes in all: the import takes the first line and leaves the
  // second in the pipe for ledger(), which reads from the same descriptor.
  ASSERT_EQ(::write(fds[1], "HAUS\nHAUS\n", 10), 10);
  ::close(fds[1]);
  Result r = import({"camt053_v04.xml"}, {"--yes", "--password-fd", std::to_string(fds[0])});
  ASSERT_EQ(r.status, 0) << r.err;
  passwordFd = fds[0];
  EXPECT_EQ(ledger(), kMonthBooked);
  EXPECT_EQ(dir.read("GIRO26.KTO").find("Muster"), std::string::npos);  // not in the clear
  ::close(fds[0]);
}

TEST_F(ImportCommand, AStrongFileStaysStrongUnderItsKey) {
  {
    CommandLoad load = loadFileForCommand(dir.file("GIRO26.KTO"), std::nullopt, "TESTCODINGTXT");
    ASSERT_TRUE(load.loaded()) << load.reason();
    load.file().state.workingDate = "15.01.26";
    // The key is passed on as a bare pointer, so it has to live until the save returns. The coding
    // password stays empty beside it.
    const auto key = StrongKey::create("HAUS", {1, 8});
    const CommandSave saved =
        saveFileForCommand(dir.file("GIRO26.KTO"), load.file().state, "", key.get());
    ASSERT_TRUE(saved.saved) << saved.reason;
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "HAUS\nHAUS\n", 10), 10);
  ::close(fds[1]);
  Result r = import({"camt053_v04.xml"}, {"--yes", "--password-fd", std::to_string(fds[0])});
  ASSERT_EQ(r.status, 0) << r.err;
  // The import was given only the password, so a strong result shows that the form was taken over
  // from the file it read.
  EXPECT_TRUE(isStrongFile(dir.read("GIRO26.KTO")));
  passwordFd = fds[0];
  EXPECT_EQ(ledger(), kMonthBooked);
  ::close(fds[0]);
}

TEST_F(ImportCommand, BadInputNamesTheLineOrElementAndChangesNothing) {
  const std::string before = dir.read("GIRO26.KTO");
  // message is a piece of the error text that names the place or cause, such as a line, an element
  // or an option, so a case fails if the refusal comes for another reason.
  struct Case {
    std::vector<std::string> statements, options;
    const char* message;
  } cases[] = {
      {{"camt_cut.xml"}, {}, "camt_cut.xml: Zeile 22:"},
      {{"camt_no_amount.xml"}, {}, "Ntry 2 (Zeile 15): kein Amt"},
      {{"camt_bad_date.xml"}, {}, "Ntry 4 (Zeile 25) BookgDt: kein Datum: '2026-02-30'"},
      {{"not_a_statement.xml"}, {}, "kein CAMT-Auszug"},
      {{"mt940_bad_amount.sta"}, {}, "mt940_bad_amount.sta: Zeile 9 (:61:): kein Betrag"},
      {{"mt940_no_balance_start.sta"}, {}, "Zeile 5 (:61:): eine Buchung vor dem Anfangssaldo"},
      {{"csv_bad_date.csv"}, {}, "csv_bad_date.csv: Zeile 4: das Datum '32.03.26'"},
      {{"csv_unknown.csv"}, {}, "keine Zeile nennt die Spalten"},
      {{"csv_short_line.csv"}, {}, "Zeile 3: 2 Felder, die Kopfzeile hat 17"},
      // a good statement after a broken one imports nothing either
      {{"camt053_v04.xml", "csv_bad_date.csv"}, {}, "csv_bad_date.csv: Zeile 4"},
      {{"missing.xml"}, {}, "missing.xml ist nicht lesbar"},
      {{"camt053_v04.xml"}, {"--format", "ofx"}, "--format nimmt"},
      {{"camt053_v04.xml"}, {"--format", "mt940"}, "kein Anfangssaldo"},
      {{"sparkasse.csv"}, {"--profile", "nobank"}, "kein Profil 'nobank'; die Profile sind"},
      {{"sparkasse.csv"}, {"--profile", "ing"}, "keine Zeile nennt die Spalten"},
      {{"camt053_v04.xml"}, {"--rules", kStatements + "missing"}, "missing ist nicht lesbar"},
      {{"camt053_v04.xml"}, {"--rules", kStatements + "own.csv"}, "Zeile 1 ist keine Regel"},
      {{"camt053_v04.xml"}, {"--today", "31.02.26"}, "--today nimmt ein Datum TT.MM.JJ"},
      {{}, {}, "import nimmt DATEI.KTO --account N AUSZUG..."},
  };
  // There is no reset between the cases; since each must change nothing, the single comparison at
  // the end covers them all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Result r = import(c.statements, c.options);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  std::ostringstream out, err;
  EXPECT_EQ(runCommand({"import", dir.file("GIRO26.KTO"), "--account", "3",
                        kStatements + "camt053_v04.xml"},
                       {}, out, err),
            2);
  EXPECT_EQ(dir.read("GIRO26.KTO"), before);
  EXPECT_FALSE(dir.exists("GIRO26.OLD"));
}

TEST_F(ImportCommand, BadLinesAndForeignAccountsRefuseUnlessTheOptionsSayOtherwise) {
  // Two statements for different accounts in one file. The second goes from 1000.00 to 970.00 by
  // its one line of -30.00.
  dir.write("two.sta",
            ":20:1\r\n:25:NL71RABO0123456789\r\n:60F:C260301EUR0,00\r\n:62F:C260301EUR0,00\r\n"
            ":20:2\r\n:25:DE02120300000000202051\r\n:60F:C260301EUR1000,00\r\n"
            ":61:2603090309D30,00NDDTNONREF\r\n:86:105?20SVWZ+Strom M\xE4rz?32Stadtwerke\r\n"
            ":62F:C260309EUR970,00\r\n");
  Result r = import({}, {dir.file("two.sta")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("2 Konten ('NL71RABO0123456789', 'DE02120300000000202051')"),
            std::string::npos)
      << r.err;
  // The chosen IBAN is given with blanks and still finds the one written without; its line of
  // -30.00 is then listed.
  r = import(
      {}, {dir.file("two.sta"), "--statement-account", "DE02 1203 0000 0000 2020 51", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("09.03.26       -30.00"), std::string::npos) << r.out;

  // The unquoted semicolon in Text; mehr splits one field into two, so the line has 18 fields
  // against 17 in the heading.
  dir.write("bad.csv", readFixture("sparkasse.csv") +
                           "\"DE02120300000000202051\";\"06.03.26\";;;Text; mehr;;;;;;;;;;"
                           "\"-1,00\";\"EUR\";\"Umsatz gebucht\"\n");
  r = import({}, {dir.file("bad.csv")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.csv: Zeile 9: 18 Felder, die Kopfzeile hat 17"), std::string::npos)
      << r.err;
  // With the option the line is left out but still reported, and the run succeeds.
  r = import({}, {dir.file("bad.csv"), "--skip-bad-lines", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("bad.csv: übersprungen, Zeile 9: 18 Felder, die Kopfzeile hat 17"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace ksd
