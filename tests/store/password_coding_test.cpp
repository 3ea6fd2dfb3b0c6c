/*
 * Pins down how a password becomes a 34-byte key, how the check number is formed from it, and how
 * the key is added to the text byte by byte. Coded files depend on these values, so a change that
 * breaks an expected number here also makes existing files unreadable.
 */
#include "store/password_coding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ksd {
namespace {

const std::string kCodingText = "ABCDEFGHIJKLM";

TEST(CodingKey, InterleavesCodingTextPasswordAndDate) {
  auto key = buildCodingKey("WXYZ", kCodingText, "20.03.95");
  ASSERT_TRUE(key.has_value());
  std::string k(key->bytes.begin(), key->bytes.end());
  // i = 13..1: coding text character i, then password character (i mod 4) + 1,
  // so with L = 4 the password runs 2, 1, 4, 3, 2, 1, ...
  EXPECT_EQ(k, "MXLWKZJYIXHWGZFYEXDWCZBYAX20.03.95");
}

TEST(CodingKey, LowerCasePasswordGivesTheSameKey) {
  auto upper = buildCodingKey("HAUS1", kCodingText, "01.01.95");
  auto lower = buildCodingKey("haus1", kCodingText, "01.01.95");
  ASSERT_TRUE(upper.has_value());
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(upper->bytes, lower->bytes);
  EXPECT_EQ(checkNumber(*upper), checkNumber(*lower));
}

TEST(CodingKey, NoKeyWithoutPassword) {
  EXPECT_FALSE(buildCodingKey("", kCodingText, "01.01.95"));
}

TEST(CodingKey, CheckNumberIsThePositionWeightedSum) {
  CodingKey key;
  key.bytes.fill(1);
  // With all bytes 1 the sum is 1 + 2 + ... + 34 = 595. Index 33 is position 34, so raising that
  // byte by one adds 34.
  EXPECT_EQ(checkNumber(key), 34 * 35 / 2);
  key.bytes[33] = 2;
  EXPECT_EQ(checkNumber(key), 34 * 35 / 2 + 34);
}

TEST(CodingKey, TwoDaysGiveTwoCheckNumbers) {
  auto monday = buildCodingKey("HAUS", kCodingText, "20.03.95");
  auto tuesday = buildCodingKey("HAUS", kCodingText, "21.03.95");
  ASSERT_TRUE(monday.has_value());
  ASSERT_TRUE(tuesday.has_value());
  // The date fills positions 27 to 34. Its second digit, at position 28, goes from 0 to 1, so the
  // weighted sum grows by 28.
  EXPECT_NE(checkNumber(*monday), checkNumber(*tuesday));
}

TEST(KeyStream, PositionWrapsFrom34To1AndRunsOnAcrossLines) {
  // Each key byte equals its own position and the text is all zero bytes, so the coded bytes show
  // directly which positions were used.
  CodingKey key;
  for (int i = 0; i < kCodingKeyLength; ++i)
    key.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
  KeyStream keys(key);
  std::string coded;
  keys.codeLine(std::string(33, '\0'), coded);
  EXPECT_EQ(keys.position(), 33);
  keys.codeLine(std::string(3, '\0'), coded);  // positions 34, 1, 2
  EXPECT_EQ(coded, std::string("\x22\x01\x02"));
  EXPECT_EQ(keys.position(), 2);
  keys.restart();
  keys.codeLine(std::string(1, '\0'), coded);
  EXPECT_EQ(coded, std::string("\x01"));
}

TEST(KeyStream, SumsOf255And256CodeTo255And1AndDecodeBack) {
  CodingKey key;
  key.bytes.fill(100);
  // A sum above 255 is reduced by 255, not 256: 156 + 100 = 256 becomes 1 and 255 + 100 = 355
  // becomes 100. Zero therefore never appears as a coded byte for plain bytes from 1 up.
  struct Case {
    uint8_t plain, coded;
  } cases[] = {{155, 255}, {156, 1}, {1, 101}, {255, 100}};
  for (auto c : cases) {
    KeyStream coder(key), decoder(key);
    std::string coded, back;
    coder.codeLine(std::string(1, static_cast<char>(c.plain)), coded);
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(coded[0]), c.coded) << int(c.plain);
    decoder.decodeLine(coded, back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(back[0]), c.plain) << int(c.plain);
  }
}

}  // namespace
}  // namespace ksd
