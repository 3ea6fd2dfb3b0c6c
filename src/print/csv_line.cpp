/*
 * Builds a CSV line in one of two dialects. Text, numbers, amounts and dates are first made into
 * strings and then pass through cell, which sets the separators; each of these calls returns the
 * line, so that they can be chained.
 */
#include "print/csv_line.hpp"

#include <cstdio>

#include "model/amount.hpp"
#include "model/date.hpp"

namespace ksd {

namespace {

bool german(CsvDialect d) {
  return d == CsvDialect::German;
}

// Spreadsheets take a cell that begins so for a formula.
bool looksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

}  // namespace

std::string_view csvFileStart(CsvDialect dialect) {
  return german(dialect) ? "\xEF\xBB\xBF" : "";
}

void CsvLine::cell(std::string_view value) {
  // The flag, not an empty line_, marks the first cell, so an empty first cell still gets its
  // separator.
  if (!first_) line_ += german(dialect_) ? ';' : ',';
  first_ = false;
  line_ += value;
}

CsvLine& CsvLine::text(std::string_view utf8) {
  // The apostrophe goes in before quoting and so lands inside the quotes: in the German dialect
  // =1;2 becomes "'=1;2".
  std::string value = looksLikeFormula(utf8) ? "'" : "";
  value += utf8;
  const char* special = german(dialect_) ? ";\"\n\r" : ",\"\n\r";
  if (value.find_first_of(special) != std::string::npos) {
    std::string quoted = "\"";
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    value = quoted + "\"";
  }
  cell(value);
  return *this;
}

CsvLine& CsvLine::number(int64_t value) {
  cell(std::to_string(value));
  return *this;
}

CsvLine& CsvLine::amount(int64_t units, int scale) {
  // The decimal comma needs no quotes, because the German separator is ';'.
  cell(decimalText(units, scale, german(dialect_) ? ',' : '.'));
  return *this;
}

CsvLine& CsvLine::date(std::string_view date) {
  if (!german(dialect_)) {
    cell(isoDate(date));
    return *this;
  }
  const CalendarDay day = calendarDayOf(date);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
  cell(text);
  return *this;
}

}  // namespace ksd
