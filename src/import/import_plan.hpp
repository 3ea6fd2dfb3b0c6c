#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_rules.hpp"
#include "import/statement.hpp"
#include "model/run_state.hpp"

namespace ksd {

enum class LineFate { New, AlreadyBooked, Skipped };

struct PlannedLine {
  std::string where;  // file and line or element
  EntrySlot entry;    // the booking it becomes: date, text, key, amount in the file's units
  LineFate fate = LineFate::New;
  int bookedAs = 0;  // booking number of the match
  std::string why;   // of a skipped line
};

struct ImportPlan {
  std::vector<PlannedLine> lines;
  std::string refusal;  // why nothing may be imported; empty when it may
  int newCount() const;
};

// What the statements' lines become in account `account`: skipped (after the
// working date, another currency, not yet booked, in an earlier statement of
// the run already), already booked (an existing booking of the same amount
// within three days, each booking matched once, the closest date and then the
// most similar text winning) or new, with its key from the rules, else from
// the latest booking whose text starts with the same counterparty, else "-".
// An amount the file cannot hold exactly refuses the whole import.
ImportPlan planImport(const RunState& state, int account, const std::vector<Statement>& statements,
                      const std::vector<ImportRule>& rules);

// Books the plan's new lines by date (folding when the account fills up).
// False when the account is full and cannot fold; the account may then hold
// some of them, so the caller drops the tables.
bool bookImport(RunState& state, int account, const ImportPlan& plan);

// The account's balance at the end of a day: carry-forward and every line up
// to that date, in the file's units.
int64_t balanceAt(const RunState& state, int account, const CalendarDay& day);

// tt.mm.jj of a day.
std::string dateTextOf(const CalendarDay& day);

}  // namespace ksd
