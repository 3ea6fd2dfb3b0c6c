#include "store/account_file_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "model/text_blanks.hpp"
#include "store/account_file_format.hpp"
#include "store/byte_search.hpp"

namespace ksd {
namespace {

// Eighteen digits, the most parseFileNumber accepts when the file is read back.
constexpr int64_t kCarryForwardMax = 999999999999999999;

// The bytes of `text` at `to`; nothing for an empty text, whose data may be
// no pointer at all.
void copyBytes(char* to, std::string_view text) {
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
}

// Appends to a string through a pointer. The room is made at once for what
// a bound says is coming (and made again only where the bound was short),
// so that each short item of a line costs a copy, not a string append;
// finish() cuts the string to what was written.
class ByteSink {
 public:
  ByteSink(std::string& bytes, size_t room) : bytes_(bytes) {
    const size_t used = bytes.size();
    bytes.resize(used + room);
    at_ = bytes.data() + used;
    end_ = bytes.data() + bytes.size();
  }
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  size_t size() const { return static_cast<size_t>(at_ - bytes_.data()); }
  std::string_view written() const { return {bytes_.data(), size()}; }
  void clear() { at_ = bytes_.data(); }
  void finish() { bytes_.resize(size()); }

  void put(char c) {
    makeRoom(1);
    *at_++ = c;
  }
  void put(std::string_view text) {
    makeRoom(text.size());
    copyBytes(at_, text);
    at_ += text.size();
  }
  void putNumber(int64_t value) {
    constexpr size_t kLongest = 20;  // -9223372036854775808
    makeRoom(kLongest);
    at_ = std::to_chars(at_, at_ + kLongest, value).ptr;
  }
  // Room for `count` bytes at once, written through the pointer given and
  // ended by putUpTo(where the writing stopped); the bytes up to
  // readableEnd() are the sink's own.
  char* room(size_t count) {
    makeRoom(count);
    return at_;
  }
  void putUpTo(char* end) { at_ = end; }
  const char* readableEnd() const { return end_; }

 private:
  void makeRoom(size_t count) {
    if (static_cast<size_t>(end_ - at_) < count) grow(count);
  }
  [[gnu::noinline]] void grow(size_t count) {
    const size_t used = size();
    bytes_.resize(std::max(2 * bytes_.size(), used + count));
    at_ = bytes_.data() + used;
    end_ = bytes_.data() + bytes_.size();
  }

  std::string& bytes_;
  char* at_;
  char* end_;
};

// Numbers in coded lines carry a blank where a plain number has no sign.
void putSignedNumber(ByteSink& out, int64_t value) {
  if (value >= 0) out.put(' ');
  out.putNumber(value);
}

// A plain text item cannot carry a quote or a line end; the program's own
// inputs never produce them, texts from coded files of elsewhere might. The
// text is put at `at` between quotes; it is looked at where it was put, as
// the sink may be read on to readableEnd.
char* putQuotedAt(char* at, std::string_view text, const char* readableEnd) {
  *at++ = kto::kQuote;
  copyBytes(at, text);
  char* const end = at + text.size();
  if (findByteOrLineEnd(at, end, kto::kQuote, readableEnd) != end) {
    for (char* c = at; c != end; ++c) {
      if (*c == kto::kQuote) *c = '\'';
      if (*c == '\r' || *c == '\n') *c = ' ';
    }
  }
  *end = kto::kQuote;
  return end + 1;
}

void putQuoted(ByteSink& out, std::string_view text) {
  char* const at = out.room(text.size() + 2);
  out.putUpTo(putQuotedAt(at, text, out.readableEnd()));
}

// The items of a plain entry line, with one look at the room for them all.
void putPlainEntry(ByteSink& out, std::string_view date, std::string_view text,
                   std::string_view key, int64_t amount) {
  constexpr size_t kMarks = 3 * 2 + 3;  // quotes, commas
  constexpr size_t kLongestNumber = 20;
  char* at = out.room(date.size() + text.size() + key.size() + kMarks + kLongestNumber);
  const char* const readable = out.readableEnd();
  for (std::string_view item : {date, text, key}) {
    at = putQuotedAt(at, item, readable);
    *at++ = kto::kItemSeparator;
  }
  out.putUpTo(std::to_chars(at, at + kLongestNumber, amount).ptr);
}

// An entry must fit 32 bits, a carry-forward 18 digits: 2147483648 is refused as an entry but
// passes as a carry-forward.
bool fitsFile(int64_t amount, bool carryForward) {
  if (carryForward) return amount >= -kCarryForwardMax && amount <= kCarryForwardMax;
  return amount >= std::numeric_limits<int32_t>::min() &&
         amount <= std::numeric_limits<int32_t>::max();
}

// Builds the body line by line, plain or coded.
class LineWriter {
 public:
  LineWriter(ByteSink& out, const CodingKey* key) : out_(out) {
    if (key) keys_.emplace(*key);
  }
  bool coded() const { return keys_.has_value(); }
  void restartKey() {
    if (keys_) keys_->restart();
  }

  // Where the items of a line go: plain, comma-separated straight into the
  // bytes; coded, the line text, which endLine codes.
  ByteSink& line() { return keys_ ? lineSink_ : out_; }
  void endLine() {
    if (keys_) {
      keys_->codeLine(lineSink_.written(), coded_);
      out_.put(kto::kQuote);
      for (char c : coded_) {
        if (c == '\r' || c == '\n') {
          out_.put(kto::kCodedEscape);
          out_.put(c == '\r' ? kto::kEscapedCr : kto::kEscapedLf);
        } else {
          out_.put(c);
        }
      }
      out_.put(kto::kQuote);
      lineSink_.clear();
    }
    out_.put(kto::kLineEnd);
  }

 private:
  ByteSink& out_;
  std::optional<KeyStream> keys_;
  std::string line_, coded_;
  ByteSink lineSink_{line_, 0};
};

void writeAccountLine(LineWriter& w, const Account& a, std::string_view flag, int lastSlot,
                      int standingCount) {
  ByteSink& line = w.line();
  if (w.coded()) {
    line.put(withoutTrailingBlanks(a.name));
    line.put(kto::kFieldSeparator);
    line.put(flag);
    line.put(kto::kFieldSeparator);
    putSignedNumber(line, lastSlot);
    line.put(kto::kFieldSeparator);
    putSignedNumber(line, standingCount);
  } else {
    putQuoted(line, kto::kSeparatorLine);
    w.endLine();
    putQuoted(line, a.name);
    line.put(kto::kItemSeparator);
    putQuoted(line, flag);
    line.put(kto::kItemSeparator);
    line.putNumber(lastSlot);
    line.put(kto::kItemSeparator);
    line.putNumber(standingCount);
  }
  w.endLine();
}

void writeEntryLine(LineWriter& w, const EntrySlot& s, bool carryForward) {
  std::string_view text = carryForward ? kto::kCarryForwardText : std::string_view(s.text);
  std::string_view key = carryForward ? std::string_view() : std::string_view(s.key);
  ByteSink& line = w.line();
  if (w.coded()) {
    line.put(withoutTrailingBlanks(s.date));
    line.put(kto::kFieldSeparator);
    line.put(withoutTrailingBlanks(text));
    line.put(kto::kFieldSeparator);
    line.put(withoutTrailingBlanks(key));
    line.put(kto::kFieldSeparator);
    putSignedNumber(line, s.amount);
  } else {
    putPlainEntry(line, s.date, text, key, s.amount);
  }
  w.endLine();
}

// The first slot whose amount the file cannot carry, if any.
std::optional<AmountTooLarge> firstTooLarge(std::span<const Account* const> accounts) {
  for (size_t i = 0; i < accounts.size(); ++i) {
    const Account& a = *accounts[i];
    // An empty account may still be written up to its carry-forward, so that slot is checked too.
    // The slots tested must match those formatAccounts writes: with standingCount 3 and lastSlot
    // 60, these are 1 to 3 and 50 to 60.
    int top = a.lastSlot == 0 ? kCarryForwardSlot : a.lastSlot;
    for (int j = 1; j <= top; ++j)
      if ((j <= a.standingCount || j >= kCarryForwardSlot) &&
          !fitsFile(a.slot(j).amount, j == kCarryForwardSlot))
        return AmountTooLarge{static_cast<int>(i), j};
  }
  return std::nullopt;
}

size_t digitsOf(int64_t value) {
  size_t digits = value < 0 ? 2 : 1;
  for (uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
       rest >= 10; rest /= 10)
    ++digits;
  return digits;
}

// The bytes the plain lines of the accounts take (a few more for the account
// lines), so that the buffer is made once, only as large as it is written
// (its pages are touched once); coded lines take about twice as many (an
// escaped CR or LF takes two bytes), and the sink grows where it must.
size_t expectedSize(std::span<const Account* const> accounts, bool coded, bool keyTexts) {
  constexpr size_t kEntryMarks = 3 * 2 + 3 + kto::kLineEnd.size();  // quotes, commas
  constexpr size_t kLineRoom = 48;
  size_t bytes = kLineRoom;
  for (const Account* a : accounts) {
    bytes += 2 * kLineRoom + a->name.size();
    for (int j = 1; j <= a->lastSlot; ++j) {
      if (j > a->standingCount && j < kCarryForwardSlot) continue;
      const EntrySlot& e = a->slot(j);
      const size_t texts =
          j == kCarryForwardSlot ? kto::kCarryForwardText.size() : e.text.size() + e.key.size();
      bytes += kEntryMarks + e.date.size() + texts + digitsOf(e.amount);
    }
    if (keyTexts)
      for (const std::string& keyText : a->keyTexts) bytes += 4 + keyText.size();
  }
  return coded ? 2 * bytes : bytes;
}

}  // namespace

FormattedFile formatAccountFile(const RunState& state, std::string_view headerDate,
                                const CodingKey* key, FileProgress* progress, std::string buffer) {
  std::vector<const Account*> accounts;
  for (int i = 0; i <= state.lastAccountIndex; ++i) accounts.push_back(&state.account(i));
  return formatAccounts(accounts, state.amountScale, headerDate, key, true, progress,
                        std::move(buffer));
}

FormattedFile formatAccounts(std::span<const Account* const> accounts, int amountScale,
                             std::string_view headerDate, const CodingKey* key, bool keyTexts,
                             FileProgress* progress, std::string buffer) {
  const ProgressEnd ended{progress};
  if (auto tooLarge = firstTooLarge(accounts)) return FormattedFile(*tooLarge);
  const int lastAccountIndex = static_cast<int>(accounts.size()) - 1;

  std::string bytes = std::move(buffer);
  bytes.clear();
  ByteSink out(bytes, headerDate.size() + expectedSize(accounts, key != nullptr, keyTexts));
  out.put(kto::kQuote);
  out.put(headerDate);
  out.put(kto::kLayoutMarkCurrent);
  out.put(kto::kQuote);
  out.put(kto::kItemSeparator);
  out.putNumber(lastAccountIndex);
  out.put(kto::kItemSeparator);
  out.putNumber(key ? checkNumber(*key) : 0);
  out.put(kto::kLineEnd);

  std::string_view flag = amountScale == 1 ? kto::kDecimalsFlag1 : kto::kDecimalsFlag100;
  LineWriter w(out, key);
  for (int i = 0; i <= lastAccountIndex; ++i) {
    const Account& a = *accounts[static_cast<size_t>(i)];
    // An empty account keeps its carry-forward and standing entries by
    // being written with lastSlot 50; the reader makes it empty again.
    const EntrySlot& carry = a.carryForward();
    bool keepsEntries = a.lastSlot == 0 && (carry.amount != 0 || a.standingCount > 0);
    int lastSlot = keepsEntries ? kCarryForwardSlot : a.lastSlot;
    int standingCount = lastSlot == 0 ? 0 : a.standingCount;

    if (progress) progress->startAccount(a.name);
    if (i == 0) w.restartKey();
    writeAccountLine(w, a, flag, lastSlot, standingCount);
    for (int j = 1; j <= lastSlot; ++j) {
      if (progress) progress->atSlot(j);
      if (j > standingCount && j < kCarryForwardSlot) continue;
      writeEntryLine(w, a.slot(j), j == kCarryForwardSlot);
    }
  }
  if (keyTexts) {
    for (const Account* a : accounts) {
      for (const auto& keyText : a->keyTexts) {
        if (w.coded())
          w.line().put(keyText);
        else
          putQuoted(w.line(), keyText);
        w.endLine();
      }
    }
  }
  out.finish();
  return FormattedFile(std::move(bytes));
}

}  // namespace ksd
