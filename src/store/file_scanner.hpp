#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ksd {

// Where and why an account file could not be read. Raised by the scanner
// and caught by the reader, which turns it into a Damaged outcome.
struct FileDamage {
  int line = 0;
  std::string reason;  // code page 437
};

// One item of a plain line: the text between the quotes, or an unquoted
// item with its surrounding blanks removed.
struct PlainItem {
  std::string_view text;
  bool quoted = false;
};

// The items of one plain line; more than kMax items is a damaged line.
struct PlainLine {
  static constexpr int kMax = 4;
  std::array<PlainItem, kMax> items;
  int count = 0;
};

// Reads an account file line by line, in binary: CR, LF, '"' and 26 inside a
// coded item are kept. Its quoted items are stricter than those of the
// hand-over file and the printer profiles, because a file of bookings that
// reads other than it was written must be refused with its line. Trailing
// end-of-file marks (26) are ignored. Every failure is a FileDamage with the
// line number.
class FileScanner {
 public:
  explicit FileScanner(std::string_view bytes);

  bool atEnd() const { return pos_ >= bytes_.size(); }
  int line() const { return line_; }
  [[noreturn]] void damaged(std::string_view reasonUtf8) const;

  // The next plain line, split at commas outside quotes.
  void readPlainLine(PlainLine& out);
  // The same, reading the rules one after the other: where the line ends,
  // whether it has one, then item by item. readPlainLine takes a single pass
  // over a well-formed line and leaves every other line to this one, so the
  // two give the same items, the same damage and the same line for any
  // bytes.
  void readPlainLineStrictly(PlainLine& out);
  // The next coded item: the bytes from the opening quote to the first quote
  // directly followed by CR LF or by the end of the file, with our escapes
  // of CR and LF resolved into `out`.
  void readCodedItem(std::string& out);

 private:
  // The single pass; false, with nothing read, where the line needs the
  // strict reading.
  bool readWellFormedLine(PlainLine& out);

  std::string_view bytes_;
  size_t pos_ = 0;
  int line_ = 0;
  // The first CR at or after the place it was looked for: a file with line
  // feeds alone would otherwise be searched to its end for every line.
  size_t nextCr_ = 0;
};

// A decimal integer with optional blanks around it and an optional minus
// sign, within [min, max]; nothing else is accepted.
std::optional<int64_t> parseFileNumber(std::string_view text, int64_t min, int64_t max);

}  // namespace ksd
