#include "app/handover_file.hpp"

#include <algorithm>

#include "model/integer_text.hpp"
#include "model/run_state.hpp"
#include "model/text_blanks.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

// Raised for an item that is present but unusable, as opposed to err::kInputPastEnd for a file
// that stops too early.
constexpr int kTypeMismatch = 13;

// Items separated by commas or line ends; a text item may be in quotes.
// The program writes this file itself, so a quote that does not close is
// the end of the input (62), never repaired: unlike the printer profile's
// reader, which forgives a hand-edited line, and the account file's
// scanner, which names the damaged line.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : s_(bytes) {}

  // Takes one item and moves past its separator. Blanks before an item are skipped, and a bare
  // item also loses its trailing blanks, while text in quotes keeps its blanks and commas. A
  // missing closing quote counts as the end of the file.
  std::string text() {
    skipBlanks();
    if (pos_ >= s_.size()) throw RunError(err::kInputPastEnd, "KSD.TMP");
    std::string out;
    if (s_[pos_] == '"') {
      size_t close = s_.find('"', pos_ + 1);
      if (close == std::string_view::npos) throw RunError(err::kInputPastEnd, "KSD.TMP");
      out = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      skipBlanks();
    } else {
      size_t end = pos_;
      while (end < s_.size() && s_[end] != ',' && s_[end] != '\r' && s_[end] != '\n') ++end;
      out = std::string(withoutTrailingBlanks(s_.substr(pos_, end - pos_)));
      pos_ = end;
    }
    skipSeparator();
    return out;
  }

  long number() {
    const std::optional<long> value = parseInteger<long>(text());
    if (!value) throw RunError(kTypeMismatch, "KSD.TMP");
    return *value;
  }

 private:
  void skipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  // Consumes at most one separator: a comma, or one line end as CR LF, CR or LF. Two commas in a
  // row therefore yield an empty item between them.
  void skipSeparator() {
    if (pos_ < s_.size() && s_[pos_] == ',') {
      ++pos_;
    } else {
      if (pos_ < s_.size() && s_[pos_] == '\r') ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    }
  }
  std::string_view s_;
  size_t pos_ = 0;
};

// The block's inner form: lines NAME=VALUE.
std::string blockText(const HandOver& h) {
  return "ACCOUNTS=" + std::to_string(h.defaultAccountCount) + "\nMAIN=" + h.mainDirectory +
         "\nCODING=" + h.codingText + "\n" + (h.strongEncryption ? "ENCRYPTION=strong\n" : "");
}

void readBlock(const std::string& block, HandOver& h) {
  size_t pos = 0;
  while (pos < block.size()) {
    size_t end = block.find('\n', pos);
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(pos, end - pos);
    pos = end + 1;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (name == "ACCOUNTS") {
      const int n = parseInteger(value, {.trailingText = true}).value_or(0);
      h.defaultAccountCount = std::clamp(n, 1, kMaxAccounts);
    } else if (name == "MAIN") {
      h.mainDirectory = value;
    } else if (name == "CODING") {
      h.codingText = value;
    } else if (name == "ENCRYPTION") {
      h.strongEncryption = value == "strong";
    }
  }
}

}  // namespace

// The main directory is no parameter: it keeps the default of the struct until the caller or
// readBlock replaces it.
HandOver standardHandOver(int defaultAccountCount, std::string codingText) {
  HandOver h;
  h.defaultAccountCount = std::clamp(defaultAccountCount, 1, kMaxAccounts);
  h.codingText = std::move(codingText);
  h.colorTable = standardColorTable();
  h.monthLengths = standardMonthLengths();
  h.monthNames = standardMonthNames();
  return h;
}

namespace {

// A text in the form the reader gives back unchanged: in quotes, or bare when
// it holds a quote itself (the reader only takes a bare text with a quote in
// it, and such a text has no comma, line end or outer blank).
std::string textItem(const std::string& text) {
  if (text.find('"') != std::string::npos) return text;
  return "\"" + text + "\"";
}

}  // namespace

std::string handOverBytes(const HandOver& h) {
  const std::string block = blockText(h);
  std::string out = std::to_string(block.size()) + "\r\n";
  for (size_t i = 0; i < block.size(); ++i) {
    // Writing the block as numbers keeps commas and quotes in its values from being taken for
    // separators. The cast to unsigned char matters for code page 437 characters above 127, which
    // could otherwise come out negative and be rejected on reading.
    out += std::to_string(static_cast<unsigned char>(block[i]));
    // Sixteen codes go on a line, and the last code also ends its line: 40 bytes give lines of 16,
    // 16 and 8.
    out += (i % 16 == 15 || i + 1 == block.size()) ? "\r\n" : ",";
  }
  for (int k = 0; k < 16; ++k) {
    out += std::to_string(h.colorTable[static_cast<size_t>(k)]);
    // Row k carries month k at array index k - 1, so row 1 holds colour 1 and the first month.
    if (k >= 1 && k <= 12) {
      out += "," + std::to_string(h.monthLengths[static_cast<size_t>(k - 1)]) + "," +
             textItem(h.monthNames[static_cast<size_t>(k - 1)]);
    }
    out += "\r\n";
  }
  return out;
}

HandOver parseHandOver(std::string_view bytes) {
  ItemReader in(bytes);
  HandOver h = standardHandOver(3, "");
  long n = in.number();
  // Checked before the loop, so a damaged count can't make it read thousands of items.
  if (n < 0 || n > 4096) throw RunError(kTypeMismatch, "KSD.TMP");
  std::string block;
  for (long i = 0; i < n; ++i) {
    long code = in.number();
    if (code < 0 || code > 255) throw RunError(kTypeMismatch, "KSD.TMP");
    block += static_cast<char>(code);
  }
  readBlock(block, h);
  const auto standardColors = standardColorTable();
  const auto standardLengths = standardMonthLengths();
  for (int k = 0; k < 16; ++k) {
    long c = in.number();
    // A colour or month length out of range is replaced one by one and does not reject the file;
    // only an item that is no number or is missing raises an error.
    h.colorTable[static_cast<size_t>(k)] =
        c >= 0 && c <= 15 ? static_cast<int>(c) : standardColors[static_cast<size_t>(k)];
    if (k >= 1 && k <= 12) {
      long len = in.number();
      size_t m = static_cast<size_t>(k - 1);
      h.monthLengths[m] = len >= 28 && len <= 31 ? static_cast<int>(len) : standardLengths[m];
      h.monthNames[m] = in.text();
    }
  }
  return h;
}

}  // namespace ksd
