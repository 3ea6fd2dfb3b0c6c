#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ksd {

// The two kinds of CSV file the program writes for other programs.
enum class CsvDialect {
  // For scripts: ',' between cells, a decimal point, ISO dates, LF.
  Plain,
  // For a spreadsheet in a German locale, which opens it as it is: ';'
  // between cells, a decimal comma, dd.mm.yyyy, CR LF, and the file begun
  // with the UTF-8 byte order mark.
  German,
};

// What a file of the dialect begins with: the byte order mark, or nothing.
std::string_view csvFileStart(CsvDialect dialect);

// One line of a CSV file, built cell by cell. Text cells are UTF-8 and
// quoted where they hold the separator, a quote or a line end; one that
// begins with '=', '+', '-', '@', a tab or a CR gets a leading "'", so that
// a spreadsheet shows it as text and never runs it as a formula. Numbers,
// amounts and dates are written as the dialect's numbers and dates.
class CsvLine {
 public:
  explicit CsvLine(CsvDialect dialect) : dialect_(dialect) {}

  CsvLine& text(std::string_view utf8);
  CsvLine& number(int64_t value);
  // An amount in units of 1/scale (100 or 1).
  CsvLine& amount(int64_t units, int scale);
  // A date text tt.mm.jj; a day past the month's end is its last day.
  CsvLine& date(std::string_view date);

  // The cells with their separators and the line end.
  std::string str() const { return line_ + (dialect_ == CsvDialect::German ? "\r\n" : "\n"); }

 private:
  void cell(std::string_view value);

  CsvDialect dialect_;
  std::string line_;
  bool first_ = true;
};

}  // namespace ksd
