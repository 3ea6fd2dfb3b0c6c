/*
 * Builds the lines of the printed lists as byte strings, taking line characters and control
 * sequences from the printer profile. The separators come from one table of column widths, and
 * entryLineBytes sets its fields between bars in the same order. The crossings meet the bars only
 * as long as the fields keep those widths.
 */
#include "print/list_lines.hpp"

#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kAmountColumn = 10;

// Column widths between the crossings: number, date, text, key and the
// three amount columns. The overview numbers accounts in 3 places and
// counts bookings in 4.
std::string separator(const PrinterProfile& profile, ListLayout layout, int line, int crossing) {
  const bool overview = layout == ListLayout::Overview;
  // Both variants add up to 74, and the six crossings between seven columns make it 80.
  const int widths[] = {overview ? 3 : 4, 8, 29, overview ? 4 : 3, kAmountColumn, kAmountColumn,
                        kAmountColumn};
  std::string out;
  bool first = true;
  for (int width : widths) {
    if (!first) out += lineCharacter(profile, crossing);
    first = false;
    for (int i = 0; i < width; ++i) out += lineCharacter(profile, line);
  }
  return out;
}

}  // namespace

// Width counts bytes, which is one per character in code page 437. With width 4, "abcdef" gives
// "abcd" and "ab" gets two blanks.
std::string fitted(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Numbers start at 1 here and at 21 for line characters; neither index is checked, so the caller
// must keep to the range.
const std::string& controlSequence(const PrinterProfile& profile, int number) {
  return profile.controlSequences[static_cast<size_t>(number - 1)];
}

const std::string& lineCharacter(const PrinterProfile& profile, int number) {
  return profile.lineCharacters[static_cast<size_t>(number - 21)];
}

std::string doubleSeparator(const PrinterProfile& profile, ListLayout layout) {
  return separator(profile, layout, 21, 22);
}

std::string singleSeparator(const PrinterProfile& profile, ListLayout layout) {
  return separator(profile, layout, 23, 24);
}

std::string fullDoubleLine(const PrinterProfile& profile) {
  std::string out;
  for (int i = 0; i < 80; ++i) out += lineCharacter(profile, 21);
  return out;
}

std::string entryLineBytes(const RunState& state, ListLayout layout, const ListEntry& entry) {
  const PrinterProfile& p = state.printer;
  auto seq = [&](int n) -> const std::string& { return controlSequence(p, n); };
  const std::string& bar = lineCharacter(p, 25);
  const std::string blanks(kAmountColumn, ' ');
  // Starts with sequence 14 because the balance of a ledger line is sent after 13 with no 14
  // behind it.
  const std::string singleLine = seq(14) + singleSeparator(p, layout) + std::string(kLineEnd);

  std::string out;
  // An overview entry has a separator above it as well as below.
  if (layout == ListLayout::Overview) out += singleSeparator(p, layout) + std::string(kLineEnd);
  out += layout == ListLayout::Overview ? maskNumber(entry.number + 1, "###")
                                        : maskNumber(entry.number, "####");
  out += bar + seq(13) + entry.date + seq(14) + bar + seq(15) + entry.text + seq(16) + bar +
         entry.key + bar;
  // Returns before the balance is reached, so a ledger line without an amount shows none.
  if (entry.amount == 0) {
    return out + blanks + bar + blanks + bar + std::string(kLineEnd) + singleLine;
  }
  // An amount of 500 goes into the first amount column and -500 into the second, with blanks in
  // the other.
  if (entry.amount > 0) {
    out += amountText(state, entry.amount) + bar + blanks + bar;
  } else {
    out += blanks + bar + amountText(state, entry.amount) + bar;
  }
  if (layout == ListLayout::Account) out += seq(13) + amountText(state, entry.balance);
  return out + std::string(kLineEnd) + singleLine;
}

}  // namespace ksd
