/*
 * Runs the report command in process on a small account file and checks its exit status, output
 * and messages for text, CSV and PDF. Each test builds a Folder, which writes the file from
 * giroBytes(), and hands its path to run(). There the date is fixed at 20.03.95, so the expected
 * month and forecast do not move with the clock. Budgets come in only where a test writes GIRO.BUD
 * beside the account file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_table.hpp"
#include "platform/cp437.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

struct Result {
  int status;
  std::string out, err;
};

Result run(std::vector<std::string> args) {
  std::ostringstream out, err;
  CommandSetting setting;
  setting.codingText = "TESTCODINGTXT";
  setting.today = "20.03.95";
  const int status = runCommand(args, setting, out, err);
  return {status, out.str(), err.str()};
}

// GIRO, saved on 19.02.95: the rent's standing order falls due on 01.03.95
// and is booked as the opening would book it; food with a refund, a
// transfer, and last month's food.
std::string giroBytes() {
  // Amounts are in hundredths: -50000 is a rent of 500.00. The balance at the end of March is
  // 1000.00 - 40.00 - 500.00 - 60.00 + 10.00 - 100.00 + 2000.00 = 2310.00, so a changed amount
  // here moves the figures expected below.
  return "\"19.02.95*\",0,0\r\n\"********************\"\r\n\"GIRO\",\" 100\",55,1\r\n"
         "\"01.03.95\",\"Miete\",\"M12\",-50000\r\n"
         "\"01.01.95\",\"" +
         cp("--- Ü B E R T R A G ---") +
         "\",\"\",100000\r\n"
         "\"10.02.95\",\"Markt\",\"L\",-4000\r\n"
         "\"02.03.95\",\"Markt\",\"L\",-6000\r\n"
         "\"03.03.95\",\"Markt\",\"L\",1000\r\n"
         "\"04.03.95\",\"# Sparen\",\"U\",-10000\r\n"
         "\"05.03.95\",\"Lohn\",\"G\",200000\r\n" +
         [] {
           std::string texts;
           // The position of a line gives its key, so letters without a text need their empty line
           // too.
           for (char c = 'A'; c <= 'Z'; ++c)
             texts += c == 'L' ? "\"Lebensmittel \"\r\n" : "\"\"\r\n";
           return texts;
         }();
}

struct Folder {
  test::TempDir dir;
  Folder() { dir.write("GIRO.KTO", giroBytes()); }
  std::string file() const { return dir.file("GIRO.KTO"); }
};

TEST(ReportCommand, TextFitsEightyColumnsWithBudgetsAndTheBalanceAhead) {
  Folder f;
  f.dir.write("GIRO.BUD", "L 80.00\r\nM 500.00\r\n");
  const Result r = run({"report", f.file()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream lines(r.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_GE(rows.size(), 12u) << r.out;
  EXPECT_EQ(rows[0], " 1 GIRO");
  EXPECT_EQ(rows[1], "Kategorien  März 1995   Stand : 20.03.95");
  // M has no key text, so the letter stands alone. Its 500.00 come from the standing order due on
  // 01.03.95, as the file holds no such booking.
  EXPECT_EQ(rows[5].substr(0, 71),
            "M                     -500.00                 -500.00   500.00        0");
  // Food in March is -60.00 + 10.00 = -50.00 after -40.00 in February: a change of -10.00 or -25%,
  // with 80.00 - 50.00 = 30.00 of the budget left.
  EXPECT_EQ(rows[6].substr(0, 71),
            "L Lebensmit            -50.00   -40.00  -25%   -10.00    80.00    30.00");
  EXPECT_EQ(rows[7], "G            2000.00                          2000.00");
  EXPECT_NE(r.out.find("Zwischen Konten umgebucht:  ein 0.00   aus 100.00\n"), std::string::npos);
  // 2310.00 booked by the end of March, 30.00 of the food budget still to spend.
  EXPECT_NE(r.out.find("Monatsende voraussichtlich 2280.00"), std::string::npos) << r.out;
  // Counted in CP437, where an umlaut is one byte; UTF-8 takes two and would make a fitting row
  // look too wide.
  for (const std::string& row : rows) EXPECT_LE(utf8ToCp437(row).size(), 80u) << row;
  EXPECT_EQ(f.dir.read("GIRO.KTO"), giroBytes()) << "the file is never written";
}

TEST(ReportCommand, CsvForScriptsAndForGermanSpreadsheets) {
  Folder f;
  const Result csv = run({"report", f.file(), "--format", "csv", "--month", "02.1995"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // January has no food booking, so previous is 0.00 and the percentage stays empty.
  EXPECT_NE(csv.out.find("kind,key,text,income,expense,previous,change,change_percent,budget,left,"
                         "bookings,month_end,lowest,lowest_date\n"
                         "key,L,Lebensmittel,0.00,-40.00,0.00,-40.00,,,,1,,,\n"),
            std::string::npos)
      << csv.out;
  const Result de = run({"report", f.file(), "--format", "csv-de", "--year", "1995"});
  EXPECT_TRUE(de.out.starts_with("\xEF\xBB\xBFkind;key;text;")) << de.out;
  EXPECT_NE(de.out.find("key;L;Lebensmittel;0,00;-90,00;0,00;-90,00;;;;3;;;\r\n"),
            std::string::npos)
      << de.out;
  // The rent falls due again on 01.04., 01.05. and 01.06.95: 2310.00 - 3 * 500.00 = 810.00 is the
  // lowest balance. Without a budget file nothing is taken off the month's end.
  EXPECT_NE(de.out.find("ahead;1;GIRO;;;;;;;;;2310,00;810,00;01.06.1995\r\n"), std::string::npos)
      << de.out;
}

TEST(ReportCommand, PdfThroughThePdfPrinter) {
  Folder f;
  const Result r = run({"report", f.file(), "--format", "pdf"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("%PDF-")) << r.out.substr(0, 20);
}

TEST(ReportCommand, RefusesWhatItCannotReadAndSaysSo) {
  Folder f;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"--month", "03.1995", "--year", "1995"}, 2, "--month oder --year, nicht beide"},
      {{"--month", "13.1995"}, 2, "--month nimmt MM.JJJJ, nicht '13.1995'"},
      {{"--year", "95"}, 2, "--year nimmt ein Jahr von 1950 bis 2049, nicht '95'"},
      {{"--account", "2"}, 2, "kassando report: die Datei hat 1 Konto\n"},
      {{"--format", "xls"}, 2, "--format nimmt text, csv, csv-de oder pdf"},
      {{"--today", "31.02.95"}, 2, "--today nimmt ein Datum TT.MM.JJ"},
  };
  // Wrong arguments give status 2, while an account file that cannot be read gives 1.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"report", f.file()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = run(args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  f.dir.write("KAPUTT.KTO", "\"20.03.95*\",x,0\r\n");
  EXPECT_EQ(run({"report", f.dir.file("KAPUTT.KTO")}).status, 1);
  // A damaged budget file is said, and the report goes on without budgets.
  f.dir.write("GIRO.BUD", "L achtzig\r\n");
  const Result damaged = run({"report", f.file()});
  EXPECT_EQ(damaged.status, 0);
  EXPECT_NE(damaged.err.find("GIRO.BUD ist nicht lesbar; die Auswertung zeigt keine Budgets"),
            std::string::npos)
      << damaged.err;
}

}  // namespace
}  // namespace ksd
