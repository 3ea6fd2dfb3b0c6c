/*
 * Builds the sums as one text with CR LF line ends, for the screen or, with printing set, for
 * paper. SumListWriter goes once through heading, lines and totals and places fields by tab stops,
 * while ListLines tracks the column reached. The paper form has extra empty lines, another
 * separator and shortened labels; the order of the content is the same.
 */
#include "report/sum_list.hpp"

#include <string_view>

#include "model/numeric_value.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr std::string_view kNoAmount = "      -.-";
constexpr int kLabelColumn = 10;
constexpr int kIncomeColumn = 20;
constexpr std::string_view kPrintedSeparator = "   ";

// Lines with tab stops counted from column 1. A tab to a column the text has
// already passed (a long month name) adds nothing, so the line stays whole
// and its fields stay apart by their separators.
class ListLines {
 public:
  // Counts one column per byte, which holds for code page 437 but not for UTF-8, so texts with
  // umlauts must be converted first.
  void text(std::string_view t) {
    out_ += t;
    column_ += static_cast<int>(t.size());
  }
  void tab(int column) {
    if (column_ >= column) return;
    out_.append(static_cast<size_t>(column - column_), ' ');
    column_ = column;
  }
  void end() {
    out_ += "\r\n";
    column_ = 1;
  }
  void emptyLines(int n) {
    for (int i = 0; i < n; ++i) end();
  }
  // Moves the text out, so a writer is good for one write() only.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  int column_ = 1;
};

// Keeps references to the state, sheet and selection, so these must outlive it; sumListText uses
// it as a temporary.
class SumListWriter {
 public:
  SumListWriter(const RunState& state, const SumSheet& sheet, const SumSelection& selection,
                bool printing)
      : state_(state), sheet_(sheet), selection_(selection), printing_(printing) {}

  std::string write() {
    writeHead();
    writeLines();
    writeTotals();
    return lines_.take();
  }

 private:
  int printerOnly(int n) const { return printing_ ? n : 0; }

  void atTen(std::string_view text) {
    lines_.tab(kLabelColumn);
    lines_.text(text);
  }

  void rule(char c) {
    atTen(std::string(60, c));
    lines_.end();
  }

  void writeHead() {
    atTen(sheet_.sumTitle);
    lines_.end();
    lines_.emptyLines(1 + printerOnly(1));
    atTen(cp("Summenübersicht    ") + sumListHeading(sheet_.sumHeading));
    lines_.end();
    lines_.emptyLines(1 + printerOnly(1));
    if (!selection_.keyFilter.empty()) {
      atTen(cp("Schlüssel  ") + selection_.keyFilter + " : " + sheet_.keyFilterText);
      lines_.end();
    }
    lines_.emptyLines(printerOnly(2) + 1);
    atTen("Datum");
    lines_.tab(21);
    lines_.text("Einnahmen");
    lines_.tab(42);
    lines_.text("Ausgaben");
    lines_.tab(61);
    lines_.text("Differenz");
    lines_.end();
    rule('-');
    lines_.emptyLines(printerOnly(1));
  }

  std::string label(int s) const {
    switch (selection_.mode) {
      case SumMode::Day:
        return maskNumber(s, "####");
      case SumMode::Month:
        return state_.monthNames[static_cast<size_t>((s - 1) % 12)];
      case SumMode::Year:
        break;
    }
    // firstYearShown is the year before the first line: 95 and s = 1 give 1996.
    return maskNumber(s + 1900 + sheet_.firstYearShown, "####");
  }

  // On paper a long month name is cut, as on the screen, so that the
  // columns stay where the heading puts them.
  std::string shownLabel(int s) const {
    std::string text = label(s);
    // 20 - 10 - 3 leaves 7 characters, so a nine-letter name loses two and the separator ends just
    // before the income column.
    const size_t room = kIncomeColumn - kLabelColumn - kPrintedSeparator.size();
    if (printing_ && text.size() > room) text.resize(room);
    return text;
  }

  // The separator comes before the tab, so that a label running up to the stop is still set apart.
  // On the screen a nine-letter label brings the column to 19 and the separator to 21, and the
  // income starts there instead of at 20.
  void writeRow(const SumEntry& entry) {
    const std::string_view separator = printing_ ? kPrintedSeparator : " |";
    lines_.text(separator);
    lines_.tab(kIncomeColumn);
    lines_.text(entry.income != 0 ? amountText(state_, entry.income) : std::string(kNoAmount));
    lines_.text(separator);
    lines_.tab(40);
    lines_.text(entry.expense != 0 ? amountText(state_, entry.expense) : std::string(kNoAmount));
    lines_.text(separator);
    lines_.tab(60);
    // Tests the two parts, not their sum: 100 and -100 show a difference of zero, whereas a line
    // without sums stays blank.
    if (entry.income != 0 || entry.expense != 0)
      lines_.text(amountText(state_, entry.income + entry.expense));
    lines_.end();
  }

  void writeYearTotal(std::string_view year, int entry) {
    atTen(year);
    writeRow(sheet_.table[static_cast<size_t>(entry)]);
    rule('-');
  }

  void writeLines() {
    const bool monthMode = selection_.mode == SumMode::Month;
    for (int s = 1; s <= sheet_.entryCount; ++s) {
      atTen(shownLabel(s));
      writeRow(sheet_.table[static_cast<size_t>(s)]);
      lines_.emptyLines(printerOnly(1));
      if (s != sheet_.leftCount) continue;
      lines_.end();
      if (!monthMode) continue;
      // The first year stands in characters 1 to 4 of the heading, after a leading character; the
      // second year's total waits for writeTotals().
      writeYearTotal(std::string_view(sheet_.sumHeading).substr(1, 4), kFirstYearTotal);
      lines_.emptyLines(printerOnly(1));
    }
  }

  void writeTotals() {
    lines_.end();
    if (selection_.mode == SumMode::Month) {
      const std::string& heading = sheet_.sumHeading;
      // A heading of fewer than four characters would make the unsigned size() - 4 wrap and substr
      // throw.
      writeYearTotal(std::string_view(heading).substr(heading.size() - 4), kSecondYearTotal);
    }
    lines_.end();
    atTen("Ges.");
    writeRow(sheet_.table[0]);
    rule('=');
  }

  const RunState& state_;
  const SumSheet& sheet_;
  const SumSelection& selection_;
  bool printing_;
  ListLines lines_;
};

}  // namespace

std::string sumListHeading(const std::string& sumHeading) {
  // Only the month heading starts with a year; the others start with blanks.
  const std::string_view firstFive = std::string_view(sumHeading).substr(0, 5);
  // Nine is five plus four, so the two parts taken below cannot overlap. A heading that starts
  // with " 1996" and ends with "1997" becomes " 1996 / 1997".
  if (sumHeading.size() < 9 || numericValue(firstFive) <= 1900) return sumHeading;
  return std::string(firstFive) + " / " + sumHeading.substr(sumHeading.size() - 4);
}

std::string sumListText(const RunState& state, const SumSheet& sheet, const SumSelection& selection,
                        bool printing) {
  return SumListWriter(state, sheet, selection, printing).write();
}

}  // namespace ksd
