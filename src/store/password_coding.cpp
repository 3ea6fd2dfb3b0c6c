/*
 * Codes text by adding key bytes to it and decodes it by subtracting them again. Both directions
 * move one shared position on by a byte per character, so lines must be decoded in the order they
 * were coded, from the same starting position.
 */
#include "store/password_coding.hpp"

#include "platform/cp437.hpp"

namespace ksd {

std::optional<CodingKey> buildCodingKey(std::string_view password, std::string_view codingText,
                                        std::string_view keyDate) {
  if (password.empty()) return std::nullopt;
  const size_t length = password.size();
  auto codingChar = [&](size_t i) { return i < codingText.size() ? codingText[i] : ' '; };
  auto dateChar = [&](size_t i) { return i < keyDate.size() ? keyDate[i] : ' '; };

  CodingKey key;
  size_t at = 0;
  // Runs backwards: a 4-character password pairs text character 13 with password index 13 % 4 = 1
  // first. The 13 pairs and 8 date bytes fill the 34.
  for (int i = kCodingTextLength; i >= 1; --i) {
    key.bytes[at++] = static_cast<uint8_t>(codingChar(static_cast<size_t>(i) - 1));
    key.bytes[at++] = static_cast<uint8_t>(cp437Upper(password[static_cast<size_t>(i) % length]));
  }
  for (size_t i = 0; i < 8; ++i) key.bytes[at++] = static_cast<uint8_t>(dateChar(i));
  return key;
}

int32_t checkNumber(const CodingKey& key) {
  int32_t sum = 0;
  for (int p = 1; p <= kCodingKeyLength; ++p) sum += key.bytes[static_cast<size_t>(p) - 1] * p;
  return sum;
}

uint8_t KeyStream::next() {
  // Counts from 1; 0 means no byte was taken yet.
  position_ = position_ >= kCodingKeyLength ? 1 : position_ + 1;
  return key_.bytes[static_cast<size_t>(position_) - 1];
}

void KeyStream::codeLine(std::string_view line, std::string& coded) {
  coded.resize(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    int code = static_cast<uint8_t>(line[i]) + next();
    // 200 + 100 = 300 is stored as 45; decodeLine gets 45 - 100 = -55 and adds 255 to reach 200.
    if (code > 255) code -= 255;
    coded[i] = static_cast<char>(code);
  }
}

void KeyStream::decodeLine(std::string_view coded, std::string& line) {
  line.resize(coded.size());
  for (size_t i = 0; i < coded.size(); ++i) {
    int code = static_cast<uint8_t>(coded[i]) - next();
    if (code < 1) code += 255;
    line[i] = static_cast<char>(code);
  }
}

}  // namespace ksd
