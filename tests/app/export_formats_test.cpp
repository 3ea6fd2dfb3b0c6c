/*
 * Checks the German CSV export twice: byte for byte through the export command, and by reading it
 * back. For the second, writeExport turns a ledger built in memory into a file, and a small script
 * run by python3 parses its dates and numbers and prints them for comparison.
 */
#include "app/export_formats.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/command_table.hpp"
#include "testkit/model/bookings.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

const std::string kData = KSD_TEST_DATA;

std::string exportOf(const std::vector<std::string>& args) {
  CommandSetting setting;
  setting.codingText = test::kTestCodingText;
  std::ostringstream out, err;
  EXPECT_EQ(runCommand(args, setting, out, err), 0) << err.str();
  return out.str();
}

TEST(CsvDeExport, IsSemicolonsDecimalCommasGermanDatesAndABomInUtf8) {
  EXPECT_EQ(exportOf({"export", kData + "/PLAIN.KTO", "--format", "csv-de"}),
            "\xEF\xBB\xBF"
            "Datum;Konto;Nr.;Text;Schl\xC3\xBCssel;Betrag\r\n"
            "02.01.1995;GIRO KONTO;1;Gehalt, Januar;G;3200,00\r\n"
            "05.01.1995;GIRO KONTO;2;Notiz ohne Betrag;;0,00\r\n"
            "10.01.1995;GIRO KONTO;3;Geb\xC3\xBChren;B;-4,50\r\n");
}

// What a spreadsheet's CSV reading makes of the file: Python's csv module with
// the separator and the number and date forms of a German locale.
TEST(CsvDeExport, ReadsBackAsTextsNumbersAndDates) {
  RunState s = test::emptyState(1);
  s.account(0).name = "Giro";
  // Amounts in this ledger are whole hundredths: 300000 comes back as 3000.0 and -1234 as -12.34.
  test::book(s, 0, test::entry("02.01.95", 300000, "=IMPORTXML(\"http://x\")", "G"));
  // The literal is split after \x84 because the c that follows is a hexadecimal digit and would be
  // read as part of the escape.
  test::book(s, 0,
             test::entry("31.01.95", -1234,
                         "B\x84"
                         "ckerei; M\x81ller",
                         "L"));
  // 31.02.95 comes out as 28 February. The text and key that start with a minus get an apostrophe
  // in front; the amount -0.05 does not and still parses as a number.
  test::book(s, 0, test::entry("31.02.95", -5, "-Rabatt", "-"));
  test::TempDir dir;
  std::ostringstream out;
  writeExport(s, 0, ExportFormat::CsvDe, out);
  dir.write("out.csv", out.str());
  const std::string script =
      "import csv, datetime, sys\n"
      "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
      "    rows = list(csv.reader(f, delimiter=';'))\n"
      "for date, account, n, text, key, amount in rows[1:]:\n"
      "    day = datetime.datetime.strptime(date, '%d.%m.%Y').date()\n"
      "    print(day.isoformat(), account, int(n), text, key, float(amount.replace(',', '.')),\n"
      "          sep='|')\n";
  dir.write("read.py", script);
  FILE* p =
      ::popen(("python3 '" + dir.file("read.py") + "' '" + dir.file("out.csv") + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string read;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) read.append(buf, n);
  // A zero status shows that the script met no exception, so the dates and amounts all parsed.
  EXPECT_EQ(::pclose(p), 0);
  EXPECT_EQ(read,
            "1995-01-02|Giro|1|'=IMPORTXML(\"http://x\")|G|3000.0\n"
            "1995-01-31|Giro|2|B\xC3\xA4"
            "ckerei; M\xC3\xBCller|L|-12.34\n"
            "1995-02-28|Giro|3|'-Rabatt|'-|-0.05\n");
}

}  // namespace
}  // namespace ksd
