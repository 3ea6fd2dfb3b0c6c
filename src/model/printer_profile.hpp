#pragma once
#include <array>
#include <string>

namespace ksd {

// The active printer: its name, twenty control sequences sent at fixed places
// of every printout, and the line type with its five line characters.
struct PrinterProfile {
  std::string printerName;
  std::array<std::string, 20> controlSequences;  // sequences 1..20 at index 0..19
  int lineType = 0;
  std::array<std::string, 5> lineCharacters;  // characters 21..25, code page 437
};

}  // namespace ksd
