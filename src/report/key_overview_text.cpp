/*
 * Formats the key overview and the balances ahead as rows of text with fixed columns, for the
 * screen, the printed list, the export file and the chart. Rows are built left to right with
 * put(), which places a text at a column counted from 1, and amounts go through columnAmount() so
 * that each has the same width. The bar and the summary of the balances ahead are first worked out
 * as plain values and turned into text by separate functions. Nothing here changes the run state.
 */
#include "report/key_overview_text.hpp"

#include <algorithm>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace kc = key_columns;
namespace {

constexpr int kKeyTextWidth = 9;

// A text that is already too wide comes back whole, not cut.
std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Pads `row` with blanks up to column `col` and puts `text` there.
void put(std::string& row, int col, const std::string& text) {
  const auto at = static_cast<size_t>(col - 1);
  if (row.size() < at) row.resize(at, ' ');
  // Replaces only as many characters as the row still has from here and appends the rest, so the
  // same call overwrites inside a row and extends it at the end.
  row.replace(at, std::min(text.size(), row.size() - at), text);
}

// Gives exactly `width` characters: cuts first, then drops trailing blanks, then pads. After the
// cut the text cannot be longer than `width`, so the subtraction does not wrap around.
std::string fittedText(std::string_view text, size_t width) {
  std::string t(withoutTrailingBlanks(text.substr(0, std::min(text.size(), width))));
  return t + std::string(width - t.size(), ' ');
}

void putAmounts(std::string& row, int64_t income, int64_t expense, int64_t previous,
                std::optional<int64_t> percent, int64_t change, int scale) {
  put(row, kc::kIncome, columnAmount(income, scale));
  put(row, kc::kExpense, columnAmount(expense, scale));
  put(row, kc::kPrevious, columnAmount(previous, scale));
  put(row, kc::kPercent, percentText(percent));
  put(row, kc::kChange, columnAmount(change, scale));
}

std::string trimmedAmount(const RunState& state, int64_t units) {
  return std::string(trimBlanks(amountText(state, units)));
}

std::string accountName(const RunState& state, int account) {
  return std::string(trimBlanks(state.account(account).name));
}

}  // namespace

std::string columnAmount(int64_t units, int amountScale) {
  const size_t width = kc::kAmountWidth;
  // Zero is shown as blanks to keep the table readable; a caller that needs a visible 0 has to
  // write it itself, as keyLineRow does.
  if (units == 0) return std::string(width, ' ');
  const bool negative = units < 0;
  const int64_t magnitude = negative ? -units : units;
  std::string text;
  if (amountScale > 1) {
    // Works on the magnitude and puts the sign in front afterwards. At a scale of 100, -5 units
    // give 0 and "05", so "-0.05"; a signed division would lose the minus there.
    const int64_t cents = magnitude % amountScale;
    std::string decimals = std::to_string(cents);
    decimals.insert(0, 2 - std::min<size_t>(2, decimals.size()), '0');
    text = (negative ? "-" : "") + std::to_string(magnitude / amountScale) + "." + decimals;
    // If the decimals do not fit, the amount is rounded to whole units, halves away from zero:
    // 123456789 at a scale of 100 becomes 1234568.
    if (text.size() > width) {
      const int64_t whole = (magnitude + amountScale / 2) / amountScale;
      text = (negative ? "-" : "") + std::to_string(whole);
    }
  } else {
    text = std::to_string(units);
  }
  // Asterisks rather than a cut number, which would read as a smaller amount.
  if (text.size() > width) return std::string(width, '*');
  return rightAligned(text, width);
}

std::string percentText(std::optional<int64_t> percent) {
  if (!percent) return std::string(5, ' ');
  // With a sign and the percent character, three digits just fill the 5 characters, as in "+999%".
  if (*percent > 999 || *percent < -999) return "  ***";
  const std::string sign = *percent > 0 ? "+" : "";
  return rightAligned(sign + std::to_string(*percent) + "%", 5);
}

std::string keyOverviewTitle(const RunState& state, AccountRange accounts) {
  if (accounts.isAll()) return cp("GESAMT  : ") + state.currentFileName + ".KTO";
  // Accounts count from 0 inside and from 1 for the user. The name is cut to 30 characters to
  // leave room for what follows on the title line.
  const std::string& name = state.account(accounts.first).name;
  return " " + std::to_string(accounts.first + 1) + " " +
         name.substr(0, std::min<size_t>(30, name.size()));
}

std::string keyColumnTitles(const KeyOverview& overview) {
  std::string row = cp("Schlüssel");
  put(row, kc::kIncome, "Einnahmen");
  put(row, kc::kExpense, " Ausgaben");
  put(row, kc::kPrevious, overview.period.wholeYear ? cp("  Vorjahr") : cp(" Vormonat"));
  put(row, kc::kPercent, cp(" Änd."));
  put(row, kc::kChange, cp(" Änderung"));
  put(row, kc::kBudget, "   Budget");
  put(row, kc::kLeft, "     Rest");
  return row;
}

std::string keyLineRow(const RunState& state, const KeyOverview& overview, const KeyLine& line) {
  std::string row(1, keyRowLetter(line.row));
  row += " " + fittedText(keyLineText(state, overview.accounts, line.row), kKeyTextWidth);
  putAmounts(row, line.income(), line.expense(), line.previousNet, line.changePercent(),
             line.change(), state.amountScale);
  if (line.hasBudget()) {
    put(row, kc::kBudget, columnAmount(line.budget, state.amountScale));
    // A budget used up exactly shows "0", since the blanks of columnAmount would look like a key
    // without a budget.
    put(row, kc::kLeft,
        line.left() == 0 ? rightAligned("0", kc::kAmountWidth)
                         : columnAmount(line.left(), state.amountScale));
  }
  // Brings the row to its full width even when the budget columns are empty, so that a bar
  // appended to it starts in the right place.
  put(row, kc::kRowWidth, " ");
  return row;
}

std::string keyTotalRow(const RunState& state, const KeyOverview& o) {
  std::string row = "Summe";
  // A KeyLine made from the totals, to reuse its change and percent arithmetic; its row and
  // booking count are not used.
  KeyLine total{0, o.net(), o.previousNet, o.budget, 0};
  putAmounts(row, o.income, o.expense, o.previousNet, total.changePercent(), total.change(),
             state.amountScale);
  if (o.budget != 0) {
    put(row, kc::kBudget, columnAmount(o.budget, state.amountScale));
    // o.left covers keys with a budget only. With 100 budgeted and 40 spent on one key and 30
    // spent on another without a budget, it is 60, not 30.
    put(row, kc::kLeft, columnAmount(o.left, state.amountScale));
  }
  put(row, kc::kRowWidth, " ");
  return row;
}

std::string movedRow(const RunState& state, const KeyOverview& o) {
  if (o.movedIn == 0 && o.movedOut == 0) return {};
  return cp("Zwischen Konten umgebucht:  ein ") + trimmedAmount(state, o.movedIn) + "   aus " +
         trimmedAmount(state, -o.movedOut);
}

std::string KeyBar::cells() const {
  // Characters 219 and 221 of code page 437 are the full block and the left half block: 5 half
  // cells give two full blocks and a half one.
  std::string s(static_cast<size_t>(halfCells / 2), static_cast<char>(219));
  if (halfCells % 2 != 0) s += static_cast<char>(221);
  return s;
}

KeyBar keyBar(const KeyOverview& overview, const KeyLine& line) {
  // A key with a budget is measured against that budget, any other against the largest amount
  // spent on a key. Equal bars in the two groups therefore do not mean equal amounts.
  const int64_t full = line.hasBudget() ? line.budget : overview.largestSpent;
  KeyBar bar;
  if (full <= 0 || line.spent() <= 0) return bar;
  const int64_t most = 2 * kc::kBarCells;
  // Rounds to the nearest half cell and stops at the full width: 150 spent of 100 fills the bar,
  // and overBudget tells it apart from a budget just used up.
  bar.halfCells = static_cast<int>(std::min(most, (line.spent() * most + full / 2) / full));
  // Small spending that rounds to 0 still shows as half a cell.
  bar.halfCells = std::max(bar.halfCells, 1);
  bar.overBudget = line.hasBudget() && line.spent() > line.budget;
  return bar;
}

// The month ends are added up over the accounts, but the lowest balance is that of a single
// account and not the low point of the sum.
AheadSummary aheadSummary(const std::vector<BalanceAhead>& ahead, AccountRange accounts) {
  AheadSummary s;
  s.severalAccounts = accounts.isAll();
  bool first = true;
  for (const BalanceAhead& b : ahead) {
    if (b.account < accounts.first || b.account > accounts.last) continue;
    s.monthEnd += b.monthEnds[0].balance;
    // `first` lets the first account in range set the lowest balance; compared with the initial
    // value instead, an account that stays above it would not be taken.
    if (first || b.lowest.balance < s.lowest.balance) {
      s.lowest = b.lowest;
      s.lowestAccount = b.account;
    }
    first = false;
  }
  return s;
}

std::string aheadSummaryRow(const RunState& state, const AheadSummary& s) {
  return cp("Monatsende voraussichtlich ") + trimmedAmount(state, s.monthEnd) +
         cp("   tiefster Stand ") + trimmedAmount(state, s.lowest.balance) + cp(" am ") +
         dayAndMonth(s.lowest.date) +
         (s.severalAccounts ? cp(" (Konto ") + std::to_string(s.lowestAccount + 1) + ")"
                            : std::string());
}

std::vector<BalanceAhead> aheadWithin(const std::vector<BalanceAhead>& ahead,
                                      AccountRange accounts) {
  std::vector<BalanceAhead> within;
  for (const BalanceAhead& b : ahead)
    if (b.account >= accounts.first && b.account <= accounts.last) within.push_back(b);
  return within;
}

// Returns the column titles followed by one row per balance in the order given, which drawAhead
// uses to match rows to balances.
std::vector<std::string> aheadRows(const RunState& state, const std::vector<BalanceAhead>& ahead) {
  std::vector<std::string> rows;
  std::string title = cp("Nr Konto");
  put(title, 18, cp("    heute"));
  // Month columns start at 27, 36, 45 and so on, 9 apart; four fit before the lowest balance at
  // column 63.
  for (int m = 0; m < kMonthsAhead; ++m)
    put(title, 27 + 9 * m, rightAligned(monthEndAfter(state, m).substr(0, 6), kc::kAmountWidth));
  put(title, 63, cp("  tiefst."));
  put(title, 73, cp("am"));
  rows.push_back(title);
  for (const BalanceAhead& b : ahead) {
    // Number, blank and name take 2 + 1 + 14 = 17 characters, so the first amount follows at
    // column 18.
    std::string row = rightAligned(std::to_string(b.account + 1), 2) + " " +
                      fittedText(accountName(state, b.account), 14);
    put(row, 18, columnAmount(b.now, state.amountScale));
    for (int m = 0; m < kMonthsAhead; ++m)
      put(row, 27 + 9 * m,
          columnAmount(b.monthEnds[static_cast<size_t>(m)].balance, state.amountScale));
    put(row, 63, columnAmount(b.lowest.balance, state.amountScale));
    put(row, 73, dayAndMonth(b.lowest.date));
    rows.push_back(row);
  }
  return rows;
}

std::optional<std::string> minusNotice(const RunState& state) {
  // Without a budget set there is no notice at all, and the balances ahead are not computed.
  if (!state.budgets.amounts.any()) return std::nullopt;
  std::optional<BalanceAhead> first;
  // Keeps the account that goes below zero on the earliest date; on equal dates the one met first
  // stays.
  for (const BalanceAhead& b : balancesAhead(state, state.budgets.amounts))
    if (b.minusBeforeIncome &&
        (!first || b.minusBeforeIncome->date < first->minusBeforeIncome->date))
      first = b;
  if (!first) return std::nullopt;
  return accountName(state, first->account) + cp(" voraussichtlich im Minus ab ") +
         dayAndMonth(first->minusBeforeIncome->date) + ": " +
         trimmedAmount(state, first->minusBeforeIncome->balance);
}

}  // namespace ksd
