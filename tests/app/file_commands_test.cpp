/*
 * Runs the check and export commands over fixture files and compares the exit status and the
 * printed text; isoDate is also called directly. Faulty inputs are made by editing the bytes of a
 * good fixture and writing them to a temporary folder. The statuses tell a sound file or finished
 * export (0) from a file found wanting (1) and from unusable arguments (2).
 */
#include "app/command_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "model/date.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

const std::string kData = KSD_TEST_DATA;

struct Result {
  int status;
  std::string out, err;
};

Result run(std::vector<std::string> args) {
  std::ostringstream out, err;
  CommandSetting setting;
  setting.codingText = "TESTCODINGTXT";
  int status = runCommand(args, setting, out, err);
  return {status, out.str(), err.str()};
}

TEST(CheckCommand, ASoundFileSaysSoWithItsAccounts) {
  Result r = run({"check", kData + "/PLAIN.KTO"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 Konten, 2 Nachkommastellen"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 GIRO KONTO: 3 Buchungen, 2 Daueraufträge"), std::string::npos) << r.out;
  // The balance is the carry-forward of 1500.00 plus 3200.00 minus 4.50; the booking without an
  // amount adds nothing.
  EXPECT_NE(r.out.find("Saldo 4695.50"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nfehlerfrei\n")) << r.out;
}

TEST(CheckCommand, FindsDamageAndDisorder) {
  test::TempDir dir;
  std::ifstream in(kData + "/PLAIN.KTO", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Dates out of order: the third booking moved before the first.
  std::string disordered = bytes;
  // The search text with its quotes is 10 characters and so is its replacement, so only the date
  // changes. 01.01.95 now follows 05.01.95, which check reports for booking 3.
  disordered.replace(disordered.find("\"10.01.95\""), 10, "\"01.01.95\"");
  dir.write("DIS.KTO", disordered);
  Result r = run({"check", dir.file("DIS.KTO")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Buchung 3 liegt vor der Zeile darüber"), std::string::npos) << r.out;

  // The data breaks off after a third of the bytes; check then names a line of the file rather
  // than a booking.
  dir.write("CUT.KTO", bytes.substr(0, bytes.size() / 3));
  r = run({"check", dir.file("CUT.KTO")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(": fehlerhaft: beschädigt in Zeile "), std::string::npos) << r.out;

  // A file that cannot be found counts as a failed check, a missing file name as a wrong call.
  r = run({"check", dir.file("MISSING.KTO")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(run({"check"}).status, 2);
}

TEST(CheckCommand, ADayPastTheMonthsEndIsANoteWhereAStandingOrderBookedIt) {
  Result r = run({"check", kData + "/ALLES.KTO"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Hinweis: Konto 1 (GIRO; KONTO): Buchung 10 vom 31.02.95 liegt nach dem "
                       "Monatsende, wie ihr Dauerauftrag sie bucht\n"),
            std::string::npos)
      << r.out;

  // Without repetitions in the key no standing order wrote the line.
  test::TempDir dir;
  std::ifstream in(kData + "/ALLES.KTO", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string booked = "\"31.02.95\",\"Miete\",\"M12\"";
  // Only M12 becomes M; date and text stay, so the change from note to error hangs on the key
  // alone.
  bytes.replace(bytes.find(booked), booked.size(), "\"31.02.95\",\"Miete\",\"M\"");
  dir.write("BAD.KTO", bytes);
  r = run({"check", dir.file("BAD.KTO")});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Buchung 10 hat das Datum '31.02.95'"), std::string::npos) << r.out;
}

TEST(ExportCommand, CsvHasOneRowPerLedgerLine) {
  Result r = run({"export", kData + "/PLAIN.KTO", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "date,account,booking,text,key,amount\n"
            "1995-01-02,GIRO KONTO,1,\"Gehalt, Januar\",G,3200.00\n"
            "1995-01-05,GIRO KONTO,2,Notiz ohne Betrag,,0.00\n"
            "1995-01-10,GIRO KONTO,3,Gebühren,B,-4.50\n");
}

TEST(ExportCommand, JournalHasTransactionsAndPeriodicStandingOrders) {
  Result r = run({"export", kData + "/PLAIN.KTO", "--format", "journal", "--account", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1994-12-31 Übertrag  ; carry-forward of account 1\n"
                       "    Assets:GIRO KONTO  1500.00 EUR\n    Equity:Opening balances\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1995-01-10 Gebühren  ; booking 3 of account 1, key B\n"
                       "    Assets:GIRO KONTO  -4.50 EUR\n    Expenses:Bank\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("~ monthly from 1995-04-01"), std::string::npos);
  EXPECT_NE(r.out.find("; standing order 2 of account 1, every 12 months on day 15"),
            std::string::npos);
  EXPECT_EQ(r.out.find("Notiz ohne Betrag"), std::string::npos);  // comments carry no amount
}

TEST(ExportCommand, IsoDatesMoveADayPastTheMonthsEndToItsLastDay) {
  // Days past the month's end fall back to its last day, so 30.02.96 gives the 29th in a leap
  // year, and month 13 falls back to 12. Day 00 is raised to 1. Year 49 lands in 2049 while 95
  // lands in 1995, and an empty date gives 1950-01-01.
  const std::pair<const char*, const char*> cases[] = {
      {"20.03.95", "1995-03-20"}, {"31.04.95", "1995-04-30"}, {"31.02.95", "1995-02-28"},
      {"30.02.96", "1996-02-29"}, {"31.02.00", "2000-02-29"}, {"01.01.49", "2049-01-01"},
      {"", "1950-01-01"},         {"00.13.95", "1995-12-01"}};
  for (const auto& [date, iso] : cases) EXPECT_EQ(isoDate(date), iso) << date;
}

TEST(ExportCommand, RefusesBadArguments) {
  EXPECT_EQ(run({"export", kData + "/PLAIN.KTO"}).status, 2);
  EXPECT_EQ(run({"export", kData + "/PLAIN.KTO", "--format", "xml"}).status, 2);
  // The fixture has two accounts, so account 7 is refused as a bad argument.
  EXPECT_EQ(run({"export", kData + "/PLAIN.KTO", "--format", "csv", "--account", "7"}).status, 2);
}

}  // namespace
}  // namespace ksd
