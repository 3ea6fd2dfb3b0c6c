#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store/file_scanner.hpp"
#include "testkit/platform/test_data.hpp"

namespace ksd {
namespace {

// What a scanner makes of every plain line of some bytes, up to the first
// damage: the items, each line's number, and the damage with its line.
struct Reading {
  std::vector<std::string> lines;
  std::string damage;

  bool operator==(const Reading&) const = default;
};

Reading readAll(std::string_view bytes, bool strictly) {
  Reading reading;
  FileScanner in(bytes);
  PlainLine line;
  try {
    while (!in.atEnd()) {
      strictly ? in.readPlainLineStrictly(line) : in.readPlainLine(line);
      std::string items = std::to_string(in.line()) + ":";
      for (int i = 0; i < line.count; ++i) {
        const PlainItem& item = line.items[static_cast<size_t>(i)];
        items += (item.quoted ? "[q]" : "[u]") + std::string(item.text);
      }
      reading.lines.push_back(items);
    }
  } catch (const FileDamage& d) {
    reading.damage = std::to_string(d.line) + ": " + d.reason;
  }
  return reading;
}

void expectSameReading(const std::string& bytes) {
  EXPECT_EQ(readAll(bytes, false), readAll(bytes, true)) << testing::PrintToString(bytes);
}

// The single pass over a line must read every input as the strict reading
// does: the same items, the same damage, the same line.
TEST(FileScanner, ReadsEveryLineAsTheStrictReading) {
  const std::string plain = test::fixture("ALLES.KTO");
  expectSameReading(plain);
  // Every byte of a real file turned into each byte that means something to
  // a line, and the file cut after every byte.
  for (size_t at = 0; at < plain.size(); ++at) {
    for (char c : {'"', ',', '\r', '\n', ' ', '\t', 'x', '\x1a'}) {
      std::string changed = plain;
      changed[at] = c;
      expectSameReading(changed);
    }
    expectSameReading(plain.substr(0, at));
  }
  // Lines made of those bytes alone, long ones included (the pass reads
  // sixteen bytes at a time).
  std::mt19937 random(29);
  const std::string alphabet = "\",\r\n \tx1-\x1a";
  for (int round = 0; round < 20000; ++round) {
    std::string noise(random() % 60, ' ');
    for (char& c : noise) c = alphabet[random() % alphabet.size()];
    expectSameReading(noise);
    // With more bytes after the line than the single pass looks at in one go.
    const std::string line = "\"" + std::string(random() % 40, 'T') + noise + "\r\n";
    expectSameReading(line + plain);
  }
}

TEST(FileScanner, NumbersAreDigitsWithAnOptionalMinusWithinTheRange) {
  const struct {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0},
      {" 42\t", 42},
      {"-7", -7},
      {"-0", 0},
      {"007", 7},
      {"999999999999999999", 999999999999999999},
      {"-999999999999999999", -999999999999999999},
      {"0000000000000000001", std::nullopt},  // 19 digits
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {"--5", std::nullopt},
      {"- 5", std::nullopt},
      {"5 5", std::nullopt},
      {"12x", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseFileNumber(c.text, INT64_MIN, INT64_MAX), c.value) << c.text;
  EXPECT_EQ(parseFileNumber("10", 0, 9), std::nullopt);
  EXPECT_EQ(parseFileNumber("-1", 0, 9), std::nullopt);
  EXPECT_EQ(parseFileNumber("9", 0, 9), 9);
}

}  // namespace
}  // namespace ksd
