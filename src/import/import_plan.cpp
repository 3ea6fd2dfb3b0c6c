/*
 * Decides what becomes of every statement line and then books the new ones. planImport only reads
 * the ledger: it indexes the account's bookings by amount and by text, then gives each line in
 * turn a fate and, if it is new, a key and a text. bookImport inserts the new lines of such a
 * plan, which should be made from the same state, since the matches hold for the ledger as it was
 * then. bookImport does not look at plan.refusal, so the caller must do so first.
 */
#include "import/import_plan.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "import/import_text.hpp"
#include "model/amount.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"

namespace ksd {
namespace {

// Counts in both directions and includes the limits: a line of the 10th can match bookings from
// the 7th to the 13th.
constexpr int kMatchDays = 3;

// Counts days since 1970, so that distances are right across month and year ends: 30 December and
// 2 January are 3 apart. The month must be 1 to 12.
int dayCount(int year, int month, int day) {
  using namespace std::chrono;
  // From the month's first day on, so that 31.04. counts as 01.05.
  return static_cast<int>(
             sys_days(std::chrono::year{year} / month / 1).time_since_epoch().count()) +
         day - 1;
}

// dateNumber packs a date as years since 1900, month and day: 1240305 is taken apart into 2024, 3
// and 5. The clamp keeps the month within what dayCount accepts.
int dayCountOf(const std::string& dateText) {
  const int32_t n = dateNumber(dateText);
  return dayCount(1900 + n / 10000, std::clamp(n / 100 % 100, 1, 12), n % 100);
}

// Splits at blanks and leaves out words under three characters, which would match too easily. As a
// set, a repeated word counts once.
std::set<std::string> wordsOf(const std::string& upperText) {
  std::set<std::string> words;
  size_t at = 0;
  while (at < upperText.size()) {
    size_t end = upperText.find(' ', at);
    if (end == std::string::npos) end = upperText.size();
    if (end - at >= 3) words.insert(upperText.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The number of different words both texts share, in any order and case: "Miete Mai Haus" and
// "HAUS MIETE" give 2.
int similarity(const std::string& a, const std::string& b) {
  const std::set<std::string> wa = wordsOf(cp437Upper(a)), wb = wordsOf(cp437Upper(b));
  return static_cast<int>(
      std::count_if(wa.begin(), wa.end(), [&](auto& w) { return wb.count(w); }));
}

// The account's bookings by amount, each list in date order, so that a line
// looks only at the bookings of its amount near its date.
class BookingIndex {
 public:
  // Keeps a reference to the account, which must outlive the index and not change meanwhile. used_
  // is indexed by slot number.
  explicit BookingIndex(const Account& a) : account_(a), used_(a.slots.size(), false) {
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      if (e.amount != 0) byAmount_[e.amount].push_back({dayCountOf(e.date), slot});
    }
    // match() searches these lists by halving, so they must be in order of day and then slot.
    for (auto& [amount, list] : byAmount_) std::sort(list.begin(), list.end());
  }

  // The booking a line matches, marked as used; 0 for none.
  int match(const EntrySlot& line) {
    // The amount must agree exactly and with its sign; a debit never matches a credit.
    auto it = byAmount_.find(line.amount);
    if (it == byAmount_.end()) return 0;
    const int day = dayCountOf(line.date);
    auto& list = it->second;
    // Slot 0 in the search pair makes the range begin with the first booking of the earliest day
    // allowed.
    auto from = std::lower_bound(list.begin(), list.end(), std::pair{day - kMatchDays, 0});
    int best = 0;
    std::pair<int, int> bestRank{0, 0};
    for (auto k = from; k != list.end() && k->first <= day + kMatchDays; ++k) {
      if (used_[static_cast<size_t>(k->second)]) continue;
      const std::string& text = account_.slot(k->second).text;
      // The distance is negated so that the greater rank is the better one, and it is compared
      // before the words: a booking of the same day with no common word, {0, 0}, beats one a day
      // off with four, {-1, 4}.
      std::pair<int, int> rank{-std::abs(k->first - day), similarity(line.text, text)};
      // The test of `best` lets the first candidate in, whose rank may be below {0, 0}. On equal
      // ranks the one earlier in the list stays.
      if (!best || rank > bestRank) {
        best = k->second;
        bestRank = rank;
      }
    }
    // Each booking answers for one line: with two equal lines and a single booking, the first is
    // already booked and the second is new.
    if (best) used_[static_cast<size_t>(best)] = true;
    return best;
  }

 private:
  const Account& account_;
  std::vector<bool> used_;
  std::map<int64_t, std::vector<std::pair<int, int>>> byAmount_;
};

// Booking texts in order, for the latest booking that starts with a text.
class TextIndex {
 public:
  // Bookings without an amount, without a key or with the key "-" are left out, as they offer no
  // key to copy.
  explicit TextIndex(const Account& a) {
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      if (e.amount != 0 && !e.key.empty() && e.key[0] != '-')
        texts_.push_back({cp437Upper(e.text), slot, e.key[0]});
    }
    std::sort(texts_.begin(), texts_.end());
  }

  // Latest means the highest slot number. An empty prefix would fit every text, so it finds
  // nothing.
  char latestKeyStartingWith(const std::string& upperPrefix) {
    if (upperPrefix.empty()) return '\0';
    auto cached = cache_.find(upperPrefix);
    if (cached != cache_.end()) return cached->second;
    char key = '\0';
    int latest = 0;
    // In sorted order all texts with the prefix stand together, from the lower bound on. If
    // "STADTWERKE GAS" in slot 12 has key B and "STADTWERKE STROM" in slot 30 has key C,
    // "STADTWERKE" gives C.
    for (auto k = std::lower_bound(texts_.begin(), texts_.end(), Text{upperPrefix, 0, '\0'});
         k != texts_.end() && k->text.compare(0, upperPrefix.size(), upperPrefix) == 0; ++k)
      if (k->slot > latest) {
        latest = k->slot;
        key = k->key;
      }
    // A miss is kept as '\0' too, so a repeated unknown counterparty is not searched again.
    return cache_[upperPrefix] = key;
  }

 private:
  struct Text {
    std::string text;
    int slot;
    char key;
    bool operator<(const Text& o) const { return std::tie(text, slot) < std::tie(o.text, o.slot); }
  };
  std::vector<Text> texts_;
  std::map<std::string, char> cache_;
};

// Shows an amount of five decimal places and drops trailing zeros down to two: 1234500 becomes
// 12.345 and 50000 becomes 0.50.
std::string amountForMessage(int64_t amount) {
  std::string digits = std::to_string(std::llabs(amount));
  // Six digits leave at least one before the point.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  digits.insert(digits.size() - 5, ".");
  while (digits.back() == '0' && digits[digits.size() - 3] != '.') digits.pop_back();
  return (amount < 0 ? "-" : "") + digits;
}

}  // namespace

int ImportPlan::newCount() const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.fate == LineFate::New; }));
}

std::string dateTextOf(const CalendarDay& day) {
  return dateText(day.day, day.month, day.year);
}

ImportPlan planImport(const RunState& state, int account, const std::vector<Statement>& statements,
                      const std::vector<ImportRule>& rules) {
  const Account& a = state.account(account);
  BookingIndex bookings(a);
  TextIndex texts(a);
  ImportPlan plan;
  // A line seen in an earlier statement of this run: date, amount, texts.
  std::map<std::tuple<CalendarDay, int64_t, std::string, std::string>, std::string> seen;
  // How many statement units make one unit of the file. If it were 1000, an amount of 1234500
  // would leave a rest of 500 and refuse the import below.
  const int64_t perUnit = kStatementScale / state.amountScale;
  for (const Statement& statement : statements) {
    const std::string currency = statement.currency.empty() ? "EUR" : statement.currency;
    for (const StatementLine& line : statement.lines) {
      PlannedLine p;
      p.where = statement.source + " " + line.where;
      const std::string counterparty = bookingTextOf(line.counterparty);
      const std::string purpose = bookingTextOf(line.purpose);
      p.entry.date = line.date.valid() ? dateTextOf(line.date) : "";
      p.entry.text = bookingTextOf(line.counterparty + " " + line.purpose);
      p.entry.amount = line.amount / perUnit;
      auto skip = [&](std::string why) {
        p.fate = LineFate::Skipped;
        p.why = std::move(why);
      };
      // Built from the bank's full texts and amount, so lines that differ only beyond the
      // shortened booking text stay different.
      auto key = std::tuple{line.date, line.amount, line.counterparty, line.purpose};
      auto earlier = seen.find(key);
      // The first reason that applies wins. The year comes first because the date text keeps only
      // two of its digits, so later tests could not tell the centuries apart.
      if (!isInYearWindow(line.date.year)) {
        skip("outside the years 1950 to 2049");
      } else if (dateNumber(p.entry.date) > state.workingDateNumber) {
        skip("after the working date");
      } else if (!line.currency.empty() && line.currency != currency) {
        skip("currency " + line.currency);
      } else if (line.pending) {
        skip("not yet booked by the bank");
      } else if (earlier != seen.end() && earlier->second != statement.source) {
        skip("already in " + earlier->second);
      } else if (line.amount % perUnit != 0 ||
                 std::llabs(p.entry.amount) >= kAmountInputLimitUnits) {
        // Only the first such amount is reported; the remaining lines are still planned.
        if (plan.refusal.empty())
          plan.refusal = p.where + ": the amount " + amountForMessage(line.amount) +
                         (line.amount % perUnit != 0 ? " cannot be held exactly by the file"
                                                     : " is too large for the file");
        skip("amount");
      } else if (int slot = bookings.match(p.entry)) {
        // Matching comes after all reasons to skip, so that a skipped line does not use up a
        // booking that another line needs.
        p.fate = LineFate::AlreadyBooked;
        // The slot after the carry-forward is booking 1.
        p.bookedAs = slot - kCarryForwardSlot;
      }
      // Skipped lines are remembered too, and emplace keeps the first source. Equal lines within
      // one source are separate bookings; only their repetition in another source is skipped.
      seen.emplace(key, statement.source);
      if (p.fate == LineFate::New) {
        // Rules see the counterparty and the purpose separately, each already cut to
        // kImportTextLength. A rule goes before the key of an earlier booking.
        const std::string upperParty = cp437Upper(counterparty), upperPurpose = cp437Upper(purpose);
        if (const ImportRule* r = findRule(rules, upperParty, upperPurpose)) {
          p.entry.key = std::string(1, r->key);
          if (!r->text.empty()) p.entry.text = r->text;
        } else if (char k = texts.latestKeyStartingWith(upperParty)) {
          p.entry.key = std::string(1, k);
        } else {
          p.entry.key = "-";
        }
      }
      plan.lines.push_back(std::move(p));
    }
  }
  return plan;
}

// Holds pointers into the plan, which must stay unchanged until this returns.
bool bookImport(RunState& state, int account, const ImportPlan& plan) {
  std::vector<const EntrySlot*> lines;
  for (const PlannedLine& p : plan.lines)
    if (p.fate == LineFate::New) lines.push_back(&p.entry);
  // Stable, so that lines of the same day are booked in the order of the statements.
  std::stable_sort(lines.begin(), lines.end(),
                   [](auto* x, auto* y) { return dateNumber(x->date) < dateNumber(y->date); });
  Account& a = state.account(account);
  for (const EntrySlot* e : lines) {
    // insertByDate is given no entry of its own, so the work slot must be filled anew before each
    // call.
    a.workSlot() = *e;
    if (insertByDate(state, account, dateNumber(e->date)) == InsertOutcome::AccountFull)
      return false;
  }
  return true;
}

// Stops at the first later date, so it relies on the slots being in date order. The carry-forward
// counts whatever the day is.
int64_t balanceAt(const RunState& state, int account, const CalendarDay& day) {
  const Account& a = state.account(account);
  const int32_t until = dateNumber(dateTextOf(day));
  int64_t balance = a.carryForward().amount;
  for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
    const EntrySlot& e = a.slot(slot);
    if (dateNumber(e.date) > until) break;
    balance += e.amount;
  }
  return balance;
}

}  // namespace ksd
