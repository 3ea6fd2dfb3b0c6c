/*
 * Builds the search list, the account ledger and the overview of all accounts as byte strings and
 * prints them through runPrintFrame. Each printout fills a PrintLayout with lambdas for header,
 * entry and closing lines; these refer to local variables, which works because the frame runs them
 * before the printing function returns. printAccount and printOverview open the job with
 * printerCheck, while printSearchList relies on its caller for that. The frame closes the job at
 * the end.
 */
#include "print/printed_lists.hpp"

#include <algorithm>
#include <vector>

#include "ledger/ledger_rows.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "print/heading_input.hpp"
#include "print/list_lines.hpp"
#include "print/print_frame.hpp"
#include "print/printer_channel.hpp"
#include "print/printer_check.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

const std::string kLineEnd = "\r\n";
constexpr size_t kDateWidth = 8;
constexpr size_t kTextWidth = 29;
constexpr size_t kKeyWidth = 3;

// Blanks up to a print column. Only what takes a place on paper counts, not
// the bytes of control sequences; a line already past the column gets one
// blank, so that its parts never run together.
std::string tabTo(size_t printed, size_t column) {
  // Columns count from 1: nothing printed and column 3 give two blanks, 69 printed and column 70
  // give none. Testing the sum first keeps the unsigned subtraction from wrapping round.
  if (printed + 1 <= column) return std::string(column - 1 - printed, ' ');
  return " ";
}

// The blanks in front of a heading so that it ends at the same place
// whatever its length (at most 35 characters).
std::string headingRoom(const std::string& heading, size_t room) {
  // The sizes are unsigned, so they are compared before subtracting. A heading of 35 characters in
  // a room of 47 gets 12 blanks, one longer than the room gets none.
  return std::string(room > heading.size() ? room - heading.size() : 0, ' ');
}

std::string printKindWord(CriterionKind kind) {
  switch (kind) {
    case CriterionKind::Text:
      return cp("T e x t   ");
    case CriterionKind::Key:
      return cp("Buchungsschlüssel   ");
    case CriterionKind::Amount:
      return cp("B e t r a g    ");
    case CriterionKind::None:
      break;
  }
  return {};
}

// The page header line with the page number, the date and the heading,
// shared by the account ledger and the overview.
std::string standLine(const RunState& state, const std::string& heading, int page) {
  const PrinterProfile& p = state.printer;
  // The 47 places cover the blanks and the heading only; sequences 13 and 14 around them are not
  // counted. The second line end leaves a blank line below.
  return pageLabel(page) + cp("        Stand : ") + state.workingDate + controlSequence(p, 13) +
         headingRoom(heading, 47) + heading + controlSequence(p, 14) + kLineEnd + kLineEnd;
}

// Gives no line end, because the overview puts the file name behind the title on the same line.
// The sequences are nested: 19 opens before 11, and 12 ends before 20.
std::string titleLine(const PrinterProfile& p, const std::string& indent,
                      const std::string& title) {
  return indent + controlSequence(p, 19) + controlSequence(p, 11) + title + controlSequence(p, 12) +
         controlSequence(p, 20);
}

std::string columnTitles(const PrinterProfile& p, std::string_view left, std::string_view right) {
  return controlSequence(p, 17) + cp(left) + cp(right) + controlSequence(p, 18) + kLineEnd;
}

std::string searchPageHeader(const RunState& state, const SearchState& search,
                             const std::string& heading, int page) {
  const PrinterProfile& p = state.printer;
  std::string out = titleLine(p, "", state.account(search.searchAccount).name) + kLineEnd;
  out += fullDoubleLine(p) + kLineEnd;
  out += " " + monthAndYear(search.periodStart) + "  bis  " + monthAndYear(search.periodEnd) +
         controlSequence(p, 13) + headingRoom(heading, 61) + heading + controlSequence(p, 14) +
         kLineEnd + kLineEnd;
  const std::string title = cp("S u c h l i s t e      ");
  const std::string criterion = printKindWord(search.criterionKind) + search.criterionLabel();
  // The 2 stands for the blanks that tabTo(0, 3) gives. Sequences 13 and 14 are left out, as they
  // take no place on paper. With the title's 23 characters and a criterion of 30 this makes 55, so
  // 14 blanks follow and the page label starts in column 70.
  const size_t printed = 2 + title.size() + criterion.size();
  out += tabTo(0, 3) + title + controlSequence(p, 13) + criterion + controlSequence(p, 14) +
         tabTo(printed, 70) + pageLabel(page) + kLineEnd + kLineEnd;
  out += columnTitles(p, " Nr.  Datum      B u c h u n g s t e x t",
                      "    Sch Einnahmen   Ausgaben    Summen");
  return out + doubleSeparator(p, ListLayout::Search) + kLineEnd;
}

ListEntry bookingEntry(const EntrySlot& slot, int number, int64_t balance) {
  return {number,
          fitted(slot.date, kDateWidth),
          fitted(slot.text, kTextWidth),
          fitted(slot.key, kKeyWidth),
          slot.amount,
          balance};
}

// Bookings are numbered from the slot after the carry-forward. The lower limit of 0 also matters
// to printAccount, whose std::clamp needs an upper bound that is not below 0.
int bookingCount(const Account& account) {
  return std::max(account.lastSlot - kCarryForwardSlot, 0);
}

// Range dialog, one round: the start, then the end. nullopt cancels; a
// reversed range gives a first above last, which asks again.
std::optional<PrintRange> askRangeOnce(Run& run, int lastNumber) {
  setColor(run, 10, 0);
  blankRow(run, 24);
  blankRow(run, 25);
  printAt(run, 25, 25, cp("> ENTER <  =  Abbrechen"));
  setForeground(run, 11);
  const int first = numberInput(run, cp("Druckbeginn bei Nr.  "), 24, 1);
  if (first <= 0) return std::nullopt;
  setForeground(run, 10);
  printAt(run, 25, 25, cp("> ENTER <  =  letzte Nr.") + numberText(lastNumber));
  setForeground(run, 13);
  int last = numberInput(run, cp("Druckende bei Nr.  "), 24, 45);
  // A negative end is kept as it is, so it lies below the start and the range is asked again. A
  // start above lastNumber ends the same way, since the end cannot exceed lastNumber.
  if (last == 0 || last > lastNumber) last = lastNumber;
  return PrintRange{first, last};
}

}  // namespace

void printSearchList(Run& run, const SearchState& search, const std::string& heading) {
  const RunState& state = run.state;
  const PrinterProfile& p = state.printer;
  const Account& account = state.account(search.searchAccount);
  // Both sums grow while printEntry runs, so the closing lines must come after the last entry.
  // Expenses keep their minus sign: amounts of 500 and -200 give income 500, expense -200 and a
  // total of 300.
  int64_t income = 0;
  int64_t expense = 0;

  PrintLayout layout;
  layout.printPageHeader = [&](int page) {
    printBytes(run, searchPageHeader(state, search, heading, page));
  };
  layout.printEntry = [&](int i) {
    // The frame counts the found bookings from 1, the vector from 0.
    const int slot = search.resultSlots[static_cast<size_t>(i - 1)];
    const EntrySlot& entry = account.slot(slot);
    (entry.amount > 0 ? income : expense) += entry.amount;
    // The printed number is the booking's place in its account, not its place in the search
    // result.
    printBytes(run, entryLineBytes(state, ListLayout::Search,
                                   bookingEntry(entry, slot - kCarryForwardSlot, 0)));
  };
  layout.printClosingLines = [&] {
    const std::string& bar = lineCharacter(p, 25);
    printBytes(run, doubleSeparator(p, ListLayout::Search) + kLineEnd +
                        maskNumber(static_cast<int64_t>(search.resultSlots.size()), "####") +
                        cp("  Buch.    mit   ") + controlSequence(p, 13) +
                        fitted(search.criterionLabel(), 26) + bar + amountText(state, income) +
                        bar + amountText(state, expense) + bar +
                        amountText(state, income + expense) + kLineEnd + fullDoubleLine(p) +
                        kLineEnd + controlSequence(p, 14));
  };
  // With nothing found the range is 1..0: the frame prints neither header nor entry, only the
  // closing lines with zero sums.
  runPrintFrame(run, 1, static_cast<int>(search.resultSlots.size()), layout);
}

// A range that comes back satisfies 1 <= first <= last <= lastNumber, and printAccount indexes
// lines and balances on the strength of it. When lastNumber is 0 no start can meet this, so only
// cancelling leaves the loop.
std::optional<PrintRange> askPrintRange(Run& run, int lastNumber) {
  for (;;) {
    const std::optional<PrintRange> range = askRangeOnce(run, lastNumber);
    if (!range || range->first <= range->last) return range;
  }
}

void printAccount(Run& run, int account, int lastBookingNumber) {
  // A failed check has already dropped the job, so nothing is left to close here, unlike after a
  // cancelled range.
  if (printerCheck(run) != 0) return;
  const Account& a = run.state.account(account);
  // The ledger passes its own count; never print beyond the account's lines.
  const int lastNumber = std::clamp(lastBookingNumber, 0, bookingCount(a));
  const std::optional<PrintRange> range = askPrintRange(run, lastNumber);
  if (!range) {
    closePrinter(run);
    return;
  }
  const std::string heading = headingInput(run);
  const RunState& state = run.state;
  // Worked out from the account alone, so a printout starting at booking 5 shows the same balances
  // as a full one. The index is the booking number itself, without a shift.
  const std::vector<int64_t> balances = runningBalances(a);
  const PrinterProfile& p = state.printer;
  auto balanceOf = [&](int number) { return balances[static_cast<size_t>(number)]; };

  PrintLayout layout;
  layout.printPageHeader = [&](int page) {
    printBytes(run, titleLine(p, std::string(6, ' '), a.name) + kLineEnd + fullDoubleLine(p) +
                        kLineEnd + standLine(state, heading, page) +
                        columnTitles(p, " Nr.  Datum    B u c h u n g s t e x t",
                                     "      Sch  H a b e n    S o l l  S a l d o") +
                        doubleSeparator(p, ListLayout::Account) + kLineEnd);
  };
  layout.printEntry = [&](int number) {
    const EntrySlot& slot = a.line(number);
    printBytes(run, entryLineBytes(state, ListLayout::Account,
                                   bookingEntry(slot, number, balanceOf(number))));
  };
  layout.printClosingLines = [&] {
    // The end stands on today's date only when the printout reaches the end.
    const std::string date =
        range->last == lastNumber ? state.workingDate : a.line(range->last).date;
    // The balance is that of the last printed booking: a printout of 3 to 5 out of 8 ends with the
    // date and balance of booking 5.
    printBytes(run, fullDoubleLine(p) + kLineEnd + controlSequence(p, 13) + std::string(5, ' ') +
                        date + cp("  E N D S T A N D              ") + std::string(26, ' ') +
                        amountText(state, balanceOf(range->last)) + kLineEnd +
                        controlSequence(p, 14) + fullDoubleLine(p) + kLineEnd);
  };
  runPrintFrame(run, range->first, range->last, layout);
}

void printOverview(Run& run) {
  if (printerCheck(run) != 0) return;
  const std::string heading = headingInput(run);
  const RunState& state = run.state;
  const PrinterProfile& p = state.printer;
  // The smaller limit keeps the index inside the account vector. Without accounts it is at most
  // -1, so no entry is printed.
  const int lastAccount =
      std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);

  std::vector<ListEntry> lines;
  // Only the total and its positive part are summed; the negative part is their difference.
  // Balances of 700, -200 and 100 give 600 and 800, hence -200.
  int64_t grandTotal = 0;
  int64_t positiveTotal = 0;
  for (int i = 0; i <= lastAccount; ++i) {
    const Account& a = state.account(i);
    const int n = bookingCount(a);
    const int64_t balance = n > 0 ? endBalance(state, i) : 0;
    grandTotal += balance;
    if (balance > 0) positiveTotal += balance;
    // Every account adds exactly one entry, even without bookings, because printEntry uses the
    // account index as the index into lines. The name takes the place of the booking text and the
    // booking count that of the key.
    lines.push_back({i, fitted(a.lastLine().date, kDateWidth), fitted(a.name, kTextWidth),
                     maskNumber(n, "####"), balance, 0});
  }

  PrintLayout layout;
  // The frame only adds this figure and does not measure what printEntry sends, so it has to match
  // the lines an entry takes up.
  layout.linesPerEntry = 3;
  layout.printPageHeader = [&](int page) {
    // standLine already leaves one blank line; the line end after it adds another.
    printBytes(run, titleLine(p, std::string(3, ' '), cp("G E S A M T Ü B E R S I C H T")) +
                        std::string(11, ' ') + state.currentFileName + ".KTO" + kLineEnd +
                        fullDoubleLine(p) + kLineEnd + standLine(state, heading, page) + kLineEnd +
                        columnTitles(p, "Nr.  Datum    K o n t o n a m e       ",
                                     "      Bu.  H a b e n    S o l l  S a l d o") +
                        doubleSeparator(p, ListLayout::Overview) + kLineEnd);
  };
  layout.printEntry = [&](int i) {
    printBytes(run, entryLineBytes(state, ListLayout::Overview, lines[static_cast<size_t>(i)]));
  };
  layout.printClosingLines = [&] {
    printBytes(run, fullDoubleLine(p) + kLineEnd + controlSequence(p, 13) + std::string(4, ' ') +
                        state.workingDate + cp("  E N D S T A N D              ") +
                        maskNumber(totalBookingCount(state), "####") + " " +
                        amountText(state, positiveTotal) + " " +
                        amountText(state, grandTotal - positiveTotal) + " " +
                        amountText(state, grandTotal) + kLineEnd + controlSequence(p, 14) +
                        fullDoubleLine(p) + kLineEnd);
  };
  runPrintFrame(run, 0, lastAccount, layout);
}

}  // namespace ksd
