#pragma once
#include <string>
#include <vector>

namespace ksd {

// One record of a CSV text: its fields, unquoted and trimmed, and the line
// it starts on. A quoted field may hold the separator and line breaks.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// The records of a CSV text in one pass over it; lines without a field are
// left out.
std::vector<CsvRecord> csvRecords(const std::string& text, char separator);

}  // namespace ksd
