#pragma once
#include <array>
#include <string>

namespace ksd {

// The active printer: its name, ten control sequences and the line type with
// its five line characters.
struct PrinterProfile {
  std::string printerName;
  std::array<std::string, 10> codes;  // sequences 1..10 at index 0..9
  int lineType = 0;
  std::string lineCharacters;  // five characters, code page 437
};

}  // namespace ksd
