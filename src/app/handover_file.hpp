#pragma once
#include <array>
#include <string>
#include <string_view>

namespace ksd {

inline constexpr const char* kHandOverFileName = "KSD.TMP";

// What the launcher hands to a run in KSD.TMP: its own block (default account
// count, main directory, coding text) and the colour table with the month
// lengths and names.
struct HandOver {
  int defaultAccountCount = 3;
  std::string mainDirectory = "C:\\";
  std::string codingText;
  bool strongEncryption = false;  // written only when on, so KSD.TMP stays as it was
  std::array<int, 16> colorTable{};
  std::array<int, 12> monthLengths{};
  std::array<std::string, 12> monthNames;  // code page 437
};

// The standard values with the given block.
HandOver standardHandOver(int defaultAccountCount, std::string codingText);

// The bytes of KSD.TMP: item lines separated by CR LF, texts in quotes (bare
// when a text holds a quote), so that parseHandOver gives back what it read.
std::string handOverBytes(const HandOver& h);

// Reads KSD.TMP. A short file raises RunError 62, a damaged one 13. Colours
// outside 0..15 and month lengths outside 28..31 take the standard values.
HandOver parseHandOver(std::string_view bytes);

}  // namespace ksd
