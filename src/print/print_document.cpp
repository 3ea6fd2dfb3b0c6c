#include "print/print_document.hpp"

#include <algorithm>

namespace ksd {
namespace {

constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A, kFormFeed = 0x0C,
                  kReturn = 0x0D, kCondensedOn = 0x0F, kCondensedOff = 0x12, kEscape = 0x1B;
constexpr size_t kTabWidth = 8;

// ESC ! n: the bits that have a meaning on a page.
constexpr uint8_t kMasterCondensed = 4, kMasterBold = 8, kMasterDoubleStrike = 16;

constexpr std::string_view kOneParameter = "!-/3ACIJNQRSUWaijklmpqrstwx +%";
constexpr std::string_view kTwoParameters = "$\\?cef";
constexpr std::string_view kBitImage = "KLYZ";

bool isBlank(const PrintLine& line) {
  return std::all_of(line.begin(), line.end(), [](const PrintCell& c) { return c.ch == ' '; });
}

size_t count(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) + 256u * static_cast<uint8_t>(bytes[at + 1]);
}

// Bytes per column of ESC * m: 8-dot modes take one, 24-dot three, 48-dot six.
size_t bytesPerColumn(uint8_t mode) {
  if (mode >= 70) return 6;
  return mode >= 32 ? 3 : 1;
}

// How many bytes the ESC command begun in `bytes` takes in all, or 0 while
// that is not known yet.
size_t commandLength(const std::string& bytes) {
  if (bytes.size() < 2) return 0;
  const char c = bytes[1];
  if (c == 'C') {
    if (bytes.size() < 3) return 0;
    return bytes[2] == 0 ? 4 : 3;  // ESC C 0 n gives the page length in inches
  }
  if (c == ':') return 5;
  if (kOneParameter.find(c) != std::string_view::npos) return 3;
  if (kTwoParameters.find(c) != std::string_view::npos) return 4;
  if (kBitImage.find(c) != std::string_view::npos)
    return bytes.size() < 4 ? 0 : 4 + count(bytes, 2);
  if (c == '*' || c == '^') {
    if (bytes.size() < 5) return 0;
    const size_t per = c == '^' ? 2 : bytesPerColumn(static_cast<uint8_t>(bytes[2]));
    return 5 + per * count(bytes, 3);
  }
  if (c == '(') return bytes.size() < 5 ? 0 : 5 + count(bytes, 3);
  if (c == 'B' || c == 'D' || c == 'b') {
    // A list of tab stops ended by NUL (ESC b names its channel first).
    const size_t first = c == 'b' ? 3 : 2;
    for (size_t i = first; i < bytes.size(); ++i)
      if (bytes[i] == 0) return i + 1;
    return 0;
  }
  return 2;  // no parameters, or a command this reader does not know
}

}  // namespace

void PrintDocument::write(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (!pendingEscape_.empty()) {
      escape(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      command(byte);
    } else {
      put(byte);
    }
  }
}

void PrintDocument::endPage() {
  if (!isBlank(line_)) lineFeed();
  line_.clear();
  column_ = 0;
  pageEnded_ = true;
}

void PrintDocument::put(uint8_t ch) {
  if (line_.size() <= column_) line_.resize(column_ + 1);
  PrintCell& cell = line_[column_++];
  // A blank printed over a character leaves it, as on paper.
  if (ch == ' ' && cell.ch != ' ') return;
  cell = {ch, bold_ || doubleStrike_, condensed_};
}

void PrintDocument::lineFeed() {
  if (pageEnded_ && isBlank(line_)) {
    line_.clear();
    return;
  }
  if (pageEnded_ || pages_.back().lines.size() >= kMaxLinesPerPage) pages_.emplace_back();
  pageEnded_ = false;
  pages_.back().lines.push_back(std::move(line_));
  line_.clear();
  column_ = 0;
}

void PrintDocument::command(uint8_t ch) {
  switch (ch) {
    case kReturn:
      column_ = 0;
      break;
    case kLineFeed:
      lineFeed();
      column_ = 0;
      break;
    case kFormFeed:
      endPage();
      break;
    case kTab:
      put(' ');
      column_ = (column_ + kTabWidth - 1) / kTabWidth * kTabWidth;
      break;
    case kBackspace:
      if (column_ > 0) --column_;
      break;
    case kCondensedOn:
      condensed_ = true;
      break;
    case kCondensedOff:
      condensed_ = false;
      break;
    case kEscape:
      pendingEscape_.assign(1, static_cast<char>(ch));
      break;
    default:
      break;  // bell, select, double width for a line, ...: nothing on a page
  }
}

void PrintDocument::escape(uint8_t ch) {
  pendingEscape_ += static_cast<char>(ch);
  const size_t length = commandLength(pendingEscape_);
  if (length == 0 || pendingEscape_.size() < length) return;
  const char c = pendingEscape_[1];
  const auto parameter = static_cast<uint8_t>(pendingEscape_.size() > 2 ? pendingEscape_[2] : 0);
  pendingEscape_.clear();
  switch (c) {
    case '@':
      bold_ = doubleStrike_ = condensed_ = false;
      break;
    case 'E':
      bold_ = true;
      break;
    case 'F':
      bold_ = false;
      break;
    case 'G':
      doubleStrike_ = true;
      break;
    case 'H':
      doubleStrike_ = false;
      break;
    case kCondensedOn:
      condensed_ = true;
      break;
    case '!':
      bold_ = parameter & kMasterBold;
      doubleStrike_ = parameter & kMasterDoubleStrike;
      condensed_ = parameter & kMasterCondensed;
      break;
    default:
      break;
  }
}

void PrintDocument::finish() {
  if (!isBlank(line_)) lineFeed();
  line_.clear();
  for (PrintPage& page : pages_) {
    while (!page.lines.empty() && isBlank(page.lines.back())) page.lines.pop_back();
  }
  std::erase_if(pages_, [](const PrintPage& p) { return p.lines.empty(); });
  pageEnded_ = true;
}

}  // namespace ksd
