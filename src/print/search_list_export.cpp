/*
 * Turns a finished search into a text file. writeSearchList asks for a name, lets
 * searchListFileBytes build the complete contents in memory, hands them to writeExportFile and
 * confirms on row 25. The list walks resultSlots and reads the bookings from the account again,
 * adding up its own sums rather than taking those in SearchState. bookingLine and the sum lines
 * share a column layout, so a changed width has to be carried through both.
 */
#include "print/search_list_export.hpp"

#include "platform/cp437.hpp"
#include "print/export_file.hpp"
#include "print/list_lines.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kDateWidth = 8;
constexpr size_t kTextWidth = 31;
constexpr size_t kKeyWidth = 3;
constexpr size_t kSumWidth = 12;

std::string exportKindWord(CriterionKind kind) {
  switch (kind) {
    case CriterionKind::Text:
      return cp("T e x t  ");
    case CriterionKind::Key:
      return cp("Buchungsschlüssel  ");
    case CriterionKind::Amount:
      return cp("B e t r a g  ");
    case CriterionKind::None:
      break;
  }
  return {};
}

// The amountFormat with two more digit places in front; a sum too wide
// even for those is written in full.
std::string sumText(const RunState& state, int64_t sum) {
  std::string text = amountText(state, sum);
  if (text.size() < kSumWidth) text.insert(0, kSumWidth - text.size(), ' ');
  return text;
}

std::string bookingLine(const RunState& state, const EntrySlot& entry, int number) {
  std::string line = maskNumber(number, "####") + " | " + fitted(entry.date, kDateWidth) + " | " +
                     fitted(entry.text, kTextWidth) + " | " + fitted(entry.key, kKeyWidth) + " |";
  if (entry.amount > 0) line += amountText(state, entry.amount);
  // Expenses start 12 characters further right, the width of one sum column. An amount of 0 fills
  // neither column.
  if (entry.amount < 0) line += std::string(12, ' ') + amountText(state, entry.amount);
  return line;
}

}  // namespace

std::string searchListFileBytes(const RunState& state, const SearchState& search) {
  const Account& account = state.account(search.searchAccount);
  const std::string label = search.criterionLabel();
  std::string out;
  auto line = [&](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line(account.name);
  line(cp("Zeitraum : ") + monthAndYear(search.periodStart) + cp(" bis ") +
       monthAndYear(search.periodEnd) + cp(" :  Suchliste   ") +
       exportKindWord(search.criterionKind) + label);
  line("");
  int64_t income = 0;
  int64_t expense = 0;
  for (int slot : search.resultSlots) {
    const EntrySlot& entry = account.slot(slot);
    line(bookingLine(state, entry, slot - kCarryForwardSlot));
    (entry.amount > 0 ? income : expense) += entry.amount;
  }
  line("");
  line(numberText(static_cast<int64_t>(search.resultSlots.size())) + cp(" Buchungen mit  : ") +
       label);
  // The 42 blanks and the 13 characters of the label make 55, so the first sum ends at 67. A
  // booking line has 57 characters before its amount, so a ten-character income ends there too.
  line(std::string(42, ' ') + cp("Gesamtsummen ") + sumText(state, income) +
       sumText(state, expense));
  // Expenses carry their minus, so adding gives the difference: 500 and -200 make 300.
  line(std::string(42, ' ') + cp("Differenz          ") + sumText(state, income + expense));
  return out;
}

void writeSearchList(Run& run, const SearchState& search) {
  const std::string name = exportFileName(run);
  if (name.empty()) return;
  if (!writeExportFile(run, name, searchListFileBytes(run.state, search))) return;
  setColor(run, 10, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 24, cp("DATEI  ") + name + cp("  gesichert"));
  // The search screen writes its key help over row 25 on its next pass, so the pause keeps the
  // message readable.
  pauseSeconds(run, 1);
}

}  // namespace ksd
