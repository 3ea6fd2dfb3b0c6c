#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "import/import_rules.hpp"
#include "import/statement.hpp"
#include "model/ledger_events.hpp"
#include "model/run_state.hpp"

namespace ksd {

enum class LineFate { New, AlreadyBooked, Skipped };

// Why a line is skipped.
enum class SkipReason { None, OutsideYears, AfterWorkingDate, Currency, NotBooked, Amount };

// Kept small, as a run may hold many lines: where a line is and why it is
// skipped are said from its statement line when shown.
struct PlannedLine {
  EntrySlot entry;    // the booking it becomes: date, text, key, amount in the file's units
  size_t line = 0;    // its place in the statement's lines
  int statement = 0;  // its statement's place in the run
  LineFate fate = LineFate::New;
  SkipReason why = SkipReason::None;  // of a skipped line
  int bookedAs = 0;                   // booking number of the match; 0 when it matched a new line
  int earlierStatement = -1;          // the earlier statement of the run whose new line it matched
  int transferTo = -1;                // the account of a linked transfer's other half
};

struct ImportPlan {
  std::vector<PlannedLine> lines;  // statement by statement, each in date order
  std::string refusal;             // why nothing may be imported; empty when it may
  int newCount() const;
};

// Why a skipped line of the plan of `statements` is skipped, in words
// ("nach dem Arbeitsdatum", "Währung 'USD'").
std::string whyText(const PlannedLine& p, const std::vector<Statement>& statements);

// The days a statement line and its booking may lie apart.
inline constexpr int kMatchDays = 3;

// What the statements' lines become in account `account`: skipped (before
// 1950 or after 2049, after the working date, another currency, not yet
// booked), already booked (a booking of the same amount within kMatchDays,
// or a new line of an earlier statement of the run; each matched once per
// statement, the closest date and then the most similar text winning) or
// new, with its key (or transfer) from the rules, else from the latest
// booking whose text starts with the same counterparty, else "-". An amount
// the file cannot hold exactly, or a transfer rule without its account,
// refuses the whole import.
ImportPlan planImport(const RunState& state, int account, const std::vector<Statement>& statements,
                      const std::vector<ImportRule>& rules);

// Books the plan's new lines by date, a transfer's other half in its account
// (folding when an account fills up, which `events` hears of). False when an
// account is full and cannot fold; the accounts may then hold some of them,
// so the caller drops the tables.
bool bookImport(RunState& state, int account, const ImportPlan& plan,
                LedgerEvents* events = nullptr);

// Whether a statement may go into account `accountNumber` (1-based) by the
// rules file's "konto" lines: a refusal naming both accounts, or whether a
// konto line confirms it (without one the caller compares balances).
struct AccountCheck {
  std::string refusal;  // empty when it may
  bool confirmed = false;
};
AccountCheck checkStatementAccount(const Statement& statement, int accountNumber,
                                   const std::vector<AccountRule>& accounts);

// The account's balance at the end of a day: carry-forward and every line up
// to that date, in the file's units.
int64_t balanceAt(const RunState& state, int account, const CalendarDay& day);

}  // namespace ksd
