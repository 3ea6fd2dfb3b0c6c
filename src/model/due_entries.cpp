#include "model/due_entries.hpp"

#include <algorithm>
#include <string>

#include "model/date.hpp"
#include "model/ledger_ops.hpp"

namespace ksd {

namespace {

// A monthly order walks at most the 100 years the two-digit dates can tell
// apart; no sound entry needs more steps, so the bound only stops damage.
constexpr int kMaxDueSteps = 100 * 12 + 12;

// Where a standing entry is in its walk through the due dates.
struct DueWalk {
  int day = 0;
  int month = 0;
  int year = 0;  // with the century offset: 00..49 are 100..149
  int step = 0;  // months; 0 for a pre-booking
  int32_t date = 0;

  // The day is not adjusted to the month: 31.04. sorts where it belongs.
  void advance() {
    month += step;
    while (month > 12) {
      month -= 12;
      ++year;
    }
    date = year * 10000 + month * 100 + day;
  }
  std::string text() const { return dateText(day, month, year); }
};

int partValue(std::string_view date, size_t from) {
  if (from >= date.size()) return 0;
  return std::clamp(roundToInt32(numericValue(date.substr(from, 2))), 0, 99);
}

DueWalk startWalk(const EntrySlot& entry, int repetitions) {
  const std::string_view date = entry.date.empty() ? kEmptyDateMeans : entry.date;
  DueWalk walk;
  walk.day = partValue(date, 0);
  walk.month = partValue(date, 3);
  walk.year = yearWithCenturyOffset(date.size() <= 2 ? date : date.substr(date.size() - 2));
  walk.step = repetitions > 0 ? roundToInt32(12.0 / repetitions) : 0;
  walk.date = dateNumber(entry.date);
  return walk;
}

// Books one due date: an exact copy of the entry, repetition digits included.
bool bookOnce(RunState& state, int account, int slot, LedgerEvents* events) {
  Account& a = state.account(account);
  if (events) events->bookingDueDate(a.slot(slot).date);
  copySlot(state, account, a.slotLimit(), slot);
  if (insertByDate(state, account, dateNumber(a.workSlot().date), events) ==
      InsertOutcome::AccountFull)
    return false;
  if (events) events->dueEntryBooked(account, a.workSlot());
  return true;
}

// bookDueEntries, counting the ledger lines it books.
bool bookDue(RunState& state, int account, int slot, int32_t lowerLimit, LedgerEvents* events,
             int& booked) {
  Account& a = state.account(account);
  if (slot < 1 || slot > a.standingCount) return false;
  EntrySlot& entry = a.slot(slot);
  const int repetitions = repetitionsPerYear(entry.key);
  DueWalk walk = startWalk(entry, repetitions);
  // A repetition count that gives no whole step (or a negative one, from a
  // damaged file) cannot walk: it is booked once when due and moved past the
  // working date, so that it is not due again at every opening.
  if (repetitions != 0 && walk.step <= 0) {
    if (walk.date > state.workingDateNumber) return false;
    if (walk.date >= lowerLimit) {
      if (!bookOnce(state, account, slot, events)) return false;
      ++booked;
    }
    walk.step = 12;
    for (int steps = 0; walk.date <= state.workingDateNumber && steps < kMaxDueSteps; ++steps)
      walk.advance();
    entry.date = walk.text();
    state.noteChange(account, slot, slot);
    return false;
  }

  // A full account that cannot fold stops the walk where it is: the entry
  // keeps the date it could not book, so nothing is lost or booked twice.
  for (int steps = 0; walk.date <= state.workingDateNumber && steps < kMaxDueSteps; ++steps) {
    if (walk.step == 0) {
      if (walk.date < lowerLimit) return false;
      if (!bookOnce(state, account, slot, events)) return false;
      ++booked;
      removeEntry(state, account, EntryList::Standing, slot);
      return true;
    }
    if (walk.date >= lowerLimit) {
      if (!bookOnce(state, account, slot, events)) return false;
      ++booked;
    }
    walk.advance();
    entry.date = walk.text();
    state.noteChange(account, slot, slot);
  }
  return false;
}

}  // namespace

int repetitionsPerYear(std::string_view key) {
  if (key.empty()) return 0;
  std::string_view count = key.substr(1);
  if (!count.empty() && count.back() == '#') count.remove_suffix(1);
  return roundToInt32(numericValue(count));
}

bool bookDueEntries(RunState& state, int account, int slot, int32_t lowerLimit,
                    LedgerEvents* events) {
  int booked = 0;
  return bookDue(state, account, slot, lowerLimit, events, booked);
}

int bookAllDueEntries(RunState& state, LedgerEvents* events) {
  const int32_t lowerLimit = dateNumber(state.lastAccessDate);
  if (lowerLimit >= state.workingDateNumber) return 0;
  const int last = std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);
  int booked = 0;
  for (int account = 0; account <= last; ++account) {
    // A true answer removed the entry, so the same slot is visited again;
    // every visit either removes an entry or moves on, so this ends.
    int slot = 1;
    while (slot <= state.account(account).standingCount) {
      if (!bookDue(state, account, slot, lowerLimit, events, booked)) ++slot;
    }
  }
  return booked;
}

}  // namespace ksd
