/*
 * Checks the CSV lines built cell by cell in two dialects. Plain uses commas, ISO dates, decimal
 * points and a bare line feed; German uses semicolons, dotted dates, decimal commas and CR LF, and
 * its files start with a UTF-8 byte order mark.
 */
#include "print/csv_line.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

// The expected cells lack the line end, which the loop adds for each dialect.
struct CellCase {
  const char* text;
  const char* plain;
  const char* german;
};

// A text a spreadsheet would run as a formula is kept as text in both
// dialects; each dialect quotes what holds its own separator.
TEST(CsvLine, TextCellsAreQuotedByTheirSeparatorAndNeverAFormula) {
  // Only the first character makes a formula, so a=b stays as it is. The apostrophe goes inside
  // the quotes, and quotes in the text are doubled.
  const CellCase cases[] = {
      {"Miete", "Miete", "Miete"},
      {"=IMPORTXML(\"x\")", "\"'=IMPORTXML(\"\"x\"\")\"", "\"'=IMPORTXML(\"\"x\"\")\""},
      {"+49 Anruf", "'+49 Anruf", "'+49 Anruf"},
      {"-", "'-", "'-"},
      {"@home", "'@home", "'@home"},
      {"\tTab", "'\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\"", "\"'\rCR\""},
      {"a=b", "a=b", "a=b"},
      {"Gehalt, Januar", "\"Gehalt, Januar\"", "Gehalt, Januar"},
      {"GIRO; KONTO", "GIRO; KONTO", "\"GIRO; KONTO\""},
      {"Zeile\nzwei", "\"Zeile\nzwei\"", "\"Zeile\nzwei\""},
      {"", "", ""},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvLine(CsvDialect::Plain).text(c.text).str(), std::string(c.plain) + "\n");
    EXPECT_EQ(CsvLine(CsvDialect::German).text(c.text).str(), std::string(c.german) + "\r\n");
  }
}

TEST(CsvLine, NumbersAndDatesAreTheDialectsOwnAndStayNumbers) {
  // April 31 becomes April 30. An amount is divided by its second argument: -450 by 100 gives
  // -4.50, by 1 no decimals appear. Negative numbers get no apostrophe, unlike the text "-".
  EXPECT_EQ(CsvLine(CsvDialect::Plain)
                .date("31.04.95")
                .number(-3)
                .amount(-450, 100)
                .amount(5, 100)
                .amount(-120, 1)
                .text("x")
                .str(),
            "1995-04-30,-3,-4.50,0.05,-120,x\n");
  EXPECT_EQ(CsvLine(CsvDialect::German)
                .date("31.04.95")
                .number(-3)
                .amount(-450, 100)
                .amount(5, 100)
                .amount(-120, 1)
                .text("x")
                .str(),
            "30.04.1995;-3;-4,50;0,05;-120;x\r\n");
  // Two-digit years up to 49 fall in the 2000s, from 50 in the 1900s.
  EXPECT_EQ(CsvLine(CsvDialect::German).date("29.02.00").date("01.01.49").date("07.12.50").str(),
            "29.02.2000;01.01.2049;07.12.1950\r\n");
  EXPECT_EQ(csvFileStart(CsvDialect::German), "\xEF\xBB\xBF");
  EXPECT_EQ(csvFileStart(CsvDialect::Plain), "");
}

}  // namespace
}  // namespace ksd
