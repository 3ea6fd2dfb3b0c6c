#include "store/file_scanner.hpp"

#include <algorithm>

#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "store/account_file_format.hpp"
#include "store/byte_search.hpp"

namespace ksd {
namespace {

constexpr char kEndOfFileMark = 26;

// Around an item of the file, tabs are blanks too.
constexpr std::string_view kItemBlanks = " \t";

bool isBlank(char c) {
  for (char blank : kItemBlanks)  // unrolled; find() would call memchr per character
    if (c == blank) return true;
  return false;
}

}  // namespace

FileScanner::FileScanner(std::string_view bytes) : bytes_(bytes) {
  while (!bytes_.empty() && bytes_.back() == kEndOfFileMark) bytes_.remove_suffix(1);
  nextCr_ = bytes_.find('\r');
}

void FileScanner::damaged(std::string_view reasonUtf8) const {
  throw FileDamage{line_, cp(reasonUtf8)};
}

void FileScanner::readPlainLine(PlainLine& out) {
  if (!readWellFormedLine(out)) readPlainLineStrictly(out);
}

bool FileScanner::readWellFormedLine(PlainLine& out) {
  if (atEnd()) return false;
  const char* const end = bytes_.data() + bytes_.size();
  const char* const start = bytes_.data() + pos_;
  int count = 0;
  const char* p = splitWithMarks(start, end, out, count);
  if (!p) p = splitItemByItem(start, end, out, count);
  if (!p) return false;
  // p is at the first CR or LF of the line, or at the end of the bytes.
  if (p != end && *p == '\r') ++p;
  if (p != end && *p == '\n') ++p;
  if (p == end && p[-1] != '\n') return false;
  out.count = count;
  pos_ = static_cast<size_t>(p - bytes_.data());
  ++line_;
  return true;
}

const char* FileScanner::splitItemByItem(const char* p, const char* end, PlainLine& out,
                                         int& count) {
  count = 0;
  for (;;) {
    if (count == PlainLine::kMax) return nullptr;
    while (p != end && isBlank(*p)) ++p;
    PlainItem& item = out.items[static_cast<size_t>(count++)];
    const char* const start = p;
    if (p != end && *p == kto::kQuote) {
      p = findByteOrLineEnd(p + 1, end, kto::kQuote);
      if (p == end || *p != kto::kQuote) return nullptr;
      item = {{start + 1, static_cast<size_t>(p - start - 1)}, true};
      ++p;
      while (p != end && isBlank(*p)) ++p;
      if (p != end && *p != kto::kItemSeparator && *p != '\r' && *p != '\n') return nullptr;
    } else {
      p = findByteOrLineEnd(p, end, kto::kItemSeparator);
      item = {withoutTrailingBlanks({start, static_cast<size_t>(p - start)}, kItemBlanks), false};
    }
    if (p == end || *p != kto::kItemSeparator) return p;
    ++p;
  }
}

const char* FileScanner::splitWithMarks(const char* p, const char* end, PlainLine& out,
                                        int& count) {
#ifdef __SSE2__
  // The quotes, commas and line ends of the next 64 bytes as bit masks: a
  // line that ends within them is split by looking at the bits alone, as
  // long as no item starts with a blank and every quoted text is followed
  // by a comma or the line's end; anything else is left to the item by item
  // reading.
  if (end - p < 64) return nullptr;
  const __m128i quote = _mm_set1_epi8(kto::kQuote);
  const __m128i comma = _mm_set1_epi8(kto::kItemSeparator);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const auto bits = [](__m128i found, int block) {
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << (16 * block);
  };
  uint64_t quotes = 0, commas = 0, lineEnds = 0;
  // Sixteen bytes at a time, up to the block the line ends in.
  for (int block = 0; block < 4 && lineEnds == 0; ++block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
    quotes |= bits(_mm_cmpeq_epi8(bytes, quote), block);
    commas |= bits(_mm_cmpeq_epi8(bytes, comma), block);
    lineEnds |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)), block);
  }
  if (lineEnds == 0) return nullptr;
  const int length = __builtin_ctzll(lineEnds);
  const uint64_t inLine = (uint64_t{1} << length) - 1;
  quotes &= inLine;
  commas &= inLine;
  count = 0;
  int at = 0;  // where the item starts; at most length, which is below 64
  for (;;) {
    if (count == PlainLine::kMax || isBlank(p[at])) return nullptr;
    PlainItem& item = out.items[static_cast<size_t>(count++)];
    if (quotes >> at & 1) {
      const uint64_t closing = quotes >> (at + 1);  // at is before the line's end
      if (closing == 0) return nullptr;
      const int textLength = __builtin_ctzll(closing);
      item = {{p + at + 1, static_cast<size_t>(textLength)}, true};
      at += textLength + 2;
      if (at == length) return p + at;
      if (!(commas >> at & 1)) return nullptr;
    } else {
      const uint64_t next = commas >> at;
      const int itemEnd = next == 0 ? length : at + __builtin_ctzll(next);
      item = {withoutTrailingBlanks({p + at, static_cast<size_t>(itemEnd - at)}, kItemBlanks),
              false};
      at = itemEnd;
      if (at == length) return p + at;
    }
    ++at;  // the comma
  }
#else
  (void)p, (void)end, (void)out, (void)count;
  return nullptr;
#endif
}

void FileScanner::readPlainLineStrictly(PlainLine& out) {
  if (atEnd()) damaged("Datei endet zu früh");
  ++line_;
  // The line ends at the first CR or LF: two memchr calls, the second only
  // over the line the first one found (find_first_of would ask about the set
  // for every byte).
  if (nextCr_ < pos_) nextCr_ = bytes_.find('\r', pos_);
  size_t end = std::min(nextCr_, bytes_.size());
  size_t lf = bytes_.substr(0, end).find('\n', pos_);
  if (lf != std::string_view::npos) end = lf;
  std::string_view line = bytes_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  // A last line without its line end was cut: its last item may read as a
  // shorter, valid value (235.78 cut to 2.35).
  if (pos_ == bytes_.size() && bytes_[pos_ - 1] != '\n') damaged("Zeile ohne Zeilenende");

  out.count = 0;
  size_t i = 0;
  for (;;) {
    if (out.count == PlainLine::kMax) damaged("Zeile zu lang");
    while (i < line.size() && isBlank(line[i])) ++i;
    PlainItem& item = out.items[static_cast<size_t>(out.count++)];
    if (i < line.size() && line[i] == kto::kQuote) {
      size_t close = line.find(kto::kQuote, i + 1);
      if (close == std::string_view::npos) damaged("Text ohne Ende");
      item = {line.substr(i + 1, close - i - 1), true};
      i = close + 1;
      while (i < line.size() && isBlank(line[i])) ++i;
      if (i < line.size() && line[i] != kto::kItemSeparator) damaged("Zeichen nach dem Text");
    } else {
      size_t comma = line.find(kto::kItemSeparator, i);
      if (comma == std::string_view::npos) comma = line.size();
      item = {trimBlanks(line.substr(i, comma - i), kItemBlanks), false};
      i = comma;
    }
    if (i >= line.size()) return;
    ++i;  // the comma
  }
}

void FileScanner::readCodedItem(std::string& out) {
  if (atEnd()) damaged("Datei endet zu früh");
  ++line_;
  if (bytes_[pos_] != kto::kQuote) damaged("Zeile ohne Anführungszeichen");
  const size_t start = pos_ + 1;
  size_t close = start;
  for (;; ++close) {
    close = bytes_.find(kto::kQuote, close);
    if (close == std::string_view::npos) damaged("Zeile ohne Ende");
    if (close - start > kto::kMaxCodedLine) damaged("Zeile zu lang");
    if (close + 1 == bytes_.size()) damaged("Zeile ohne Zeilenende");
    if (bytes_.compare(close + 1, kto::kLineEnd.size(), kto::kLineEnd) == 0) break;
  }
  std::string_view raw = bytes_.substr(start, close - start);
  pos_ = close + 1 + kto::kLineEnd.size();

  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != kto::kCodedEscape) {
      out.push_back(raw[i]);
      continue;
    }
    char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (next == kto::kEscapedCr) {
      out.push_back('\r');
    } else if (next == kto::kEscapedLf) {
      out.push_back('\n');
    } else {
      damaged("Zeichen 0 in der Zeile");
    }
    ++i;
  }
}

std::optional<int64_t> parseFileNumber(std::string_view text, int64_t min, int64_t max) {
  text = trimBlanks(text, kItemBlanks);
  // A number item has at most 18 digits, leading zeros counted.
  const size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
  if (digits > 18) return std::nullopt;
  const std::optional<int64_t> value = parseInteger<int64_t>(text);
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

}  // namespace ksd
