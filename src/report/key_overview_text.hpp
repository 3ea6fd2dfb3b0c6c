#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/balance_ahead.hpp"
#include "report/key_overview.hpp"

namespace ksd {

// The columns of the overview by key, shared by the screen, the printout,
// the export file and the report command: 1 key and text, then nine-wide
// amounts, the change in percent and the bar. Texts are code page 437.
namespace key_columns {
inline constexpr int kIncome = 12;
inline constexpr int kExpense = 21;
inline constexpr int kPrevious = 30;
inline constexpr int kPercent = 40;
inline constexpr int kChange = 45;
inline constexpr int kBudget = 54;
inline constexpr int kLeft = 63;
inline constexpr int kBar = 73;
inline constexpr int kAmountWidth = 9;
inline constexpr int kBarCells = 8;
inline constexpr int kRowWidth = kBar - 1;  // a row without its bar
}  // namespace key_columns

// An amount right-aligned in nine characters, without its decimals when
// they do not fit; blanks for 0.
std::string columnAmount(int64_t units, int amountScale);

// " +28%" in five characters; blanks for none.
std::string percentText(std::optional<int64_t> percent);

// " 1 GIRO KONTO" or "GESAMT  : HAUS.KTO", as the sums name what they cover.
std::string keyOverviewTitle(const RunState& state, AccountRange accounts);

std::string keyColumnTitles(const KeyOverview& overview);
std::string keyLineRow(const RunState& state, const KeyOverview& overview, const KeyLine& line);
std::string keyTotalRow(const RunState& state, const KeyOverview& overview);
// What linked transfers moved; empty when they moved nothing.
std::string movedRow(const RunState& state, const KeyOverview& overview);

// The bar of a line in half cells: what was spent against the budget, or
// against the largest expense of the period when the key has none.
struct KeyBar {
  int halfCells = 0;
  bool overBudget = false;
  std::string cells() const;  // CP437 full and half blocks
};
KeyBar keyBar(const KeyOverview& overview, const KeyLine& line);

// The balance ahead of the accounts shown: one account, or all summed.
struct AheadSummary {
  int64_t monthEnd = 0;
  DatedBalance lowest;
  int lowestAccount = 0;
  bool severalAccounts = false;  // names the account of the lowest balance
};
AheadSummary aheadSummary(const std::vector<BalanceAhead>& ahead, AccountRange accounts);
std::string aheadSummaryRow(const RunState& state, const AheadSummary& summary);

// The accounts of the range among all.
std::vector<BalanceAhead> aheadWithin(const std::vector<BalanceAhead>& ahead,
                                      AccountRange accounts);

// The balance-ahead table: a title row and a row per account.
std::vector<std::string> aheadRows(const RunState& state, const std::vector<BalanceAhead>& ahead);

// The main menu's warning when budgets exist: the account whose balance
// goes below 0 first before its next income, e.g. "GIRO voraussichtlich im
// Minus ab 27.01.: -123.45"; nullopt when none does or there are no budgets.
std::optional<std::string> minusNotice(const RunState& state);

}  // namespace ksd
