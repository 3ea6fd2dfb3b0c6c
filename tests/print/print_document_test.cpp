/*
 * Feeds printer bytes through a PrintDocument and compares the resulting pages as plain text.
 * read() passes its strings on as separate writes, may end the page after the first one, calls
 * finish() and hands the document to shape(), which flattens pages, lines and cells into one
 * string. The page overflow test bypasses both helpers and counts pages and lines directly.
 */
#include "print/print_document.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ksd {
namespace {

using namespace std::string_literals;

// Pages as text: lines joined by '|', pages by '#'; a bold character is
// shown as its capital letter in <>, a condensed one in [].
std::string shape(const PrintDocument& d) {
  std::string out;
  for (const PrintPage& page : d.pages()) {
    if (!out.empty()) out += '#';
    for (size_t l = 0; l < page.lines.size(); ++l) {
      if (l > 0) out += '|';
      for (const PrintCell& c : page.lines[l]) {
        if (c.bold) out += '<';
        if (c.condensed) out += '[';
        out += static_cast<char>(c.ch);
        if (c.condensed) out += ']';
        if (c.bold) out += '>';
      }
    }
  }
  return out;
}

// The page end falls between the first and the second string, so a test can see what the text
// after it does. finish() has to come before the pages are looked at; with an empty list it is the
// one call made.
std::string read(std::initializer_list<std::string> writes, bool pageEndAfterFirst = false) {
  PrintDocument d;
  bool first = true;
  for (const std::string& w : writes) {
    d.write(w);
    if (first && pageEndAfterFirst) d.endPage();
    first = false;
  }
  d.finish();
  return shape(d);
}

// Literals are cut after a hex escape when the next character is itself a hex digit: \x1bE would
// be read as one escape, not as ESC and E. Rows holding a zero byte carry the s suffix, because a
// plain literal would end there. In the tab row a stands in column 1 and b in column 9, hence
// seven blanks between them.
TEST(PrintDocument, ReadsTheBytesAsACharacterPrinterPrintsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string pages;
  } cases[] = {
      {"lines", "ab\r\ncd\r\n", "ab|cd"},
      {"a last line without its end", "ab\r\ncd", "ab|cd"},
      {"blank lines inside a page stay, trailing ones go", "a\r\n\r\nb\r\n\r\n\r\n", "a||b"},
      {"form feed; the line end after it adds no blank line", "a\r\n\f\r\nb\r\n", "a#b"},
      {"a form feed at the end adds no empty page", "a\r\n\f\x1b@\r\n", "a"},
      {"two form feeds make one page end", "a\f\fb", "a#b"},
      {"carriage return alone overprints; a blank leaves the character", "abc\r x\r\n", "axc"},
      {"tab to the next multiple of eight", "a\tb", "a       b"},
      {"backspace", "ab\bc", "ac"},
      {"bold and emphasis",
       "a\x1b"
       "Eb\x1b"
       "Fc\x1bGd\x1bHe",
       "a<b>c<d>e"},
      {"condensed by SI and DC2, and by ESC SI",
       "a\x0f"
       "b\x12"
       "c\x1b\x0f"
       "d",
       "a[b]c[d]"},
      {"master select: bold and condensed bits",
       "\x1b!\x0c"
       "a\x1b!\x00"
       "b"s,
       "<[a]>b"},
      {"reset ends bold and condensed",
       "\x1b"
       "E\x0f"
       "a\x1b@b",
       "<[a]>b"},
      {"parameters are not text",
       "\x1b"
       "3A\x1bWZ\x1b-\x01"
       "a\x1b"
       "C\x00"
       "Bb"s,
       "ab"},
      {"pitch, line spacing and unknown commands drop",
       "\x1bM\x1bPa\x1b"
       "0\x1b"
       "2b\x1b~c",
       "abc"},
      {"bit image data is skipped", "\x1bK\x03\x00XYZa"s, "a"},
      {"tab stops end with NUL",
       "\x1b"
       "D\x08\x10\x00"
       "a"s,
       "a"},
      {"other control bytes print nothing",
       "a\x07\x0e\x11\x13\x14\x18\x7f"
       "b",
       "ab"},
      {"code page 437 bytes are characters", "\x81\x8e\xe1\xcd", "\x81\x8e\xe1\xcd"},
  };
  for (const Case& c : cases) EXPECT_EQ(read({c.bytes}), c.pages) << c.what;
}

TEST(PrintDocument, ACommandSplitOverTwoWritesIsReadWhole) {
  // The first cut falls between ESC and its letter, the second between ESC 3 and its parameter. Z
  // must vanish as that parameter, and bold must still hold for c.
  EXPECT_EQ(read({"a\x1b", "Eb",
                  "\x1b"
                  "3",
                  "Zc"}),
            "a<b><c>");
}

TEST(PrintDocument, ThePrintoutsPageEndStartsANewPageOnlyWhenMoreFollows) {
  EXPECT_EQ(read({"a\r\n", "\r\nb\r\n"}, true), "a#b");
  // With a form feed in the profile's page end both mark the same break.
  EXPECT_EQ(read({"a\r\n\f\r\n", "b\r\n"}, true), "a#b");
  // An empty write does not count as more text, so no second page appears.
  EXPECT_EQ(read({"a\r\n", ""}, true), "a");
  EXPECT_EQ(read({}), "");
}

TEST(PrintDocument, APageThatRunsPastItsRoomContinuesOnTheNext) {
  PrintDocument d;
  for (size_t i = 0; i < PrintDocument::kMaxLinesPerPage + 3; ++i) d.write("x\r\n");
  d.finish();
  ASSERT_EQ(d.pages().size(), 2u);
  EXPECT_EQ(d.pages()[0].lines.size(), PrintDocument::kMaxLinesPerPage);
  EXPECT_EQ(d.pages()[1].lines.size(), 3u);
}

}  // namespace
}  // namespace ksd
