#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// One printed character: a code page 437 byte and how it was printed.
struct PrintCell {
  uint8_t ch = ' ';
  bool bold = false;
  bool condensed = false;
  bool operator==(const PrintCell&) const = default;
};
using PrintLine = std::vector<PrintCell>;
struct PrintPage {
  std::vector<PrintLine> lines;
};

// A printout as a character printer would put it on paper, read from the
// bytes sent to it: code page 437 text, CR, LF, HT, BS, the form feed, and
// the ESC/P commands a profile uses. Bold (ESC E/F, ESC G/H, ESC !) and
// condensed print (SI, DC2, ESC !) are kept; every other command (pitch,
// line spacing, margins, ...) is read past and dropped.
class PrintDocument {
 public:
  void write(std::string_view bytes);
  // The printout's own page end. Like a form feed, it starts a new page only
  // when something is printed after it; blank lines right after a page end
  // are left to the new page's margin.
  void endPage();
  // A page that grows past this many lines continues on a new one.
  static constexpr size_t kMaxLinesPerPage = 100;

  // Ends the printout: its last line is taken, trailing blank lines are left
  // out, and an empty printout has no page.
  void finish();
  const std::vector<PrintPage>& pages() const { return pages_; }

 private:
  void put(uint8_t ch);
  void lineFeed();
  void command(uint8_t ch);
  void escape(uint8_t ch);

  std::vector<PrintPage> pages_;
  PrintLine line_;
  size_t column_ = 0;
  bool pageEnded_ = true;  // the first printed character starts page 1
  bool bold_ = false, doubleStrike_ = false, condensed_ = false;
  std::string pendingEscape_;  // an ESC command still waiting for its bytes
};

}  // namespace ksd
