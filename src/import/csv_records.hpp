#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// One record of a CSV text: its fields, unquoted and trimmed, and the line
// it starts on. A quoted field may hold the separator and line breaks.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Hands the records of a CSV text to `take` one by one, in one pass over it,
// so that no more than one record is held at a time; lines without a field
// are left out. `take` returns false to stop. It must not throw: the parser
// is a C library that calls it.
void forEachCsvRecord(std::string_view text, char separator,
                      const std::function<bool(CsvRecord&)>& take);

}  // namespace ksd
