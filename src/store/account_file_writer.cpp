#include "store/account_file_writer.hpp"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "model/text_blanks.hpp"
#include "store/account_file_format.hpp"

namespace ksd {
namespace {

constexpr int64_t kCarryForwardMax = 999999999999999999;

void appendNumber(std::string& out, int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// Numbers in coded lines carry a blank where a plain number has no sign.
void appendSignedNumber(std::string& out, int64_t value) {
  if (value >= 0) out.push_back(' ');
  appendNumber(out, value);
}

// A plain text item cannot carry a quote or a line end; the program's own
// inputs never produce them, texts from coded files of elsewhere might.
void appendQuoted(std::string& out, std::string_view text) {
  out.push_back(kto::kQuote);
  const size_t start = out.size();
  out.append(text);
  for (size_t i = start; i < out.size(); ++i) {
    char& c = out[i];
    if (c == kto::kQuote) c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  out.push_back(kto::kQuote);
}

bool fitsFile(int64_t amount, bool carryForward) {
  if (carryForward) return amount >= -kCarryForwardMax && amount <= kCarryForwardMax;
  return amount >= std::numeric_limits<int32_t>::min() &&
         amount <= std::numeric_limits<int32_t>::max();
}

// Builds the body line by line, plain or coded.
class LineWriter {
 public:
  LineWriter(std::string& out, const CodingKey* key) : out_(out) {
    if (key) keys_.emplace(*key);
  }
  bool coded() const { return keys_.has_value(); }
  void restartKey() {
    if (keys_) keys_->restart();
  }

  // Plain: items already in line_, comma-separated. Coded: the line text.
  std::string& line() { return line_; }
  void endLine() {
    if (keys_) {
      keys_->codeLine(line_, coded_);
      out_.push_back(kto::kQuote);
      for (char c : coded_) {
        if (c == '\r' || c == '\n') {
          out_.push_back(kto::kCodedEscape);
          out_.push_back(c == '\r' ? kto::kEscapedCr : kto::kEscapedLf);
        } else {
          out_.push_back(c);
        }
      }
      out_.push_back(kto::kQuote);
    } else {
      out_.append(line_);
    }
    out_.append(kto::kLineEnd);
    line_.clear();
  }

 private:
  std::string& out_;
  std::optional<KeyStream> keys_;
  std::string line_, coded_;
};

void writeAccountLine(LineWriter& w, const Account& a, std::string_view flag, int lastSlot,
                      int standingCount) {
  std::string& line = w.line();
  if (w.coded()) {
    line.append(withoutTrailingBlanks(a.name));
    line.push_back(kto::kFieldSeparator);
    line.append(flag);
    line.push_back(kto::kFieldSeparator);
    appendSignedNumber(line, lastSlot);
    line.push_back(kto::kFieldSeparator);
    appendSignedNumber(line, standingCount);
  } else {
    appendQuoted(line, kto::kSeparatorLine);
    w.endLine();
    appendQuoted(line, a.name);
    line.push_back(kto::kItemSeparator);
    appendQuoted(line, flag);
    line.push_back(kto::kItemSeparator);
    appendNumber(line, lastSlot);
    line.push_back(kto::kItemSeparator);
    appendNumber(line, standingCount);
  }
  w.endLine();
}

void writeEntryLine(LineWriter& w, const EntrySlot& s, bool carryForward) {
  std::string_view text = carryForward ? kto::kCarryForwardText : std::string_view(s.text);
  std::string_view key = carryForward ? std::string_view() : std::string_view(s.key);
  std::string& line = w.line();
  if (w.coded()) {
    line.append(withoutTrailingBlanks(s.date));
    line.push_back(kto::kFieldSeparator);
    line.append(withoutTrailingBlanks(text));
    line.push_back(kto::kFieldSeparator);
    line.append(withoutTrailingBlanks(key));
    line.push_back(kto::kFieldSeparator);
    appendSignedNumber(line, s.amount);
  } else {
    appendQuoted(line, s.date);
    line.push_back(kto::kItemSeparator);
    appendQuoted(line, text);
    line.push_back(kto::kItemSeparator);
    appendQuoted(line, key);
    line.push_back(kto::kItemSeparator);
    appendNumber(line, s.amount);
  }
  w.endLine();
}

// The first slot whose amount the file cannot carry, if any.
std::optional<AmountTooLarge> firstTooLarge(std::span<const Account* const> accounts) {
  for (size_t i = 0; i < accounts.size(); ++i) {
    const Account& a = *accounts[i];
    int top = a.lastSlot == 0 ? kCarryForwardSlot : a.lastSlot;
    for (int j = 1; j <= top; ++j)
      if ((j <= a.standingCount || j >= kCarryForwardSlot) &&
          !fitsFile(a.slot(j).amount, j == kCarryForwardSlot))
        return AmountTooLarge{static_cast<int>(i), j};
  }
  return std::nullopt;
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

  std::string out = std::move(buffer);
  out.clear();
  out.push_back(kto::kQuote);
  out.append(headerDate);
  out.push_back(kto::kLayoutMarkCurrent);
  out.push_back(kto::kQuote);
  out.push_back(kto::kItemSeparator);
  appendNumber(out, lastAccountIndex);
  out.push_back(kto::kItemSeparator);
  appendNumber(out, key ? checkNumber(*key) : 0);
  out.append(kto::kLineEnd);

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
  if (!keyTexts) return FormattedFile(std::move(out));
  for (const Account* a : accounts) {
    for (const auto& keyText : a->keyTexts) {
      if (w.coded())
        w.line().append(keyText);
      else
        appendQuoted(w.line(), keyText);
      w.endLine();
    }
  }
  return FormattedFile(std::move(out));
}

}  // namespace ksd
