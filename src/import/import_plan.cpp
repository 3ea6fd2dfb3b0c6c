/*
 * Decides what becomes of each statement line and then books the new ones. planImport indexes the
 * account's bookings by amount and by text, sends the lines through a LinePlanner, which skips,
 * matches or keys them, and leaves the state as it is. bookImport then changes the accounts by
 * that plan; it does not look at the plan's refusal, so the caller has to do so first.
 * checkStatementAccount and balanceAt only read and stand apart from the plan.
 */
#include "import/import_plan.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_set>

#include "import/import_text.hpp"
#include "model/amount.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"

namespace ksd {
namespace {

// 31.04. counts as 01.05.
int dayCountOf(const std::string& date) {
  // The number holds the years since 1900, the month and the day: 1240430 is 30.04.2024. The month
  // is clamped so that a date without a proper one still gives a day to compare.
  const int32_t n = dateNumber(date);
  return dayNumber({1900 + n / 10000, std::clamp(n / 100 % 100, 1, 12), n % 100});
}

// Pieces shorter than 3 characters are left out, which also drops the empty ones between two
// spaces. As a set, it counts a repeated word once.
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

// The number of different words the texts share, in any order and case: "Miete Mai Haus" and "HAUS
// 12 MIETE" give 2.
int similarity(const std::string& a, const std::string& b) {
  const std::set<std::string> wa = wordsOf(cp437Upper(a)), wb = wordsOf(cp437Upper(b));
  return static_cast<int>(
      std::count_if(wa.begin(), wa.end(), [&](auto& w) { return wb.count(w); }));
}

// What a statement line may match: the account's bookings and the new lines
// of the run's earlier statements, by amount, each list in date order, so
// that a line looks only at those of its amount near its date. Each is
// matched once per statement. Lines of amount 0 are there too, so that a
// statement's zero line imported once is not booked again.
class BookingIndex {
 public:
  // A booking's slot (> 0) or a planned line (< 0).
  struct Candidate {
    int day;
    int ref;
    std::string text;
    // The text takes no part, so takeMatch can search with a candidate that has none.
    bool operator<(const Candidate& o) const { return std::tie(day, ref) < std::tie(o.day, o.ref); }
  };

  explicit BookingIndex(const Account& a) {
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      byAmount_[e.amount].push_back({dayCountOf(e.date), slot, e.text});
    }
    for (auto& [amount, list] : byAmount_) std::sort(list.begin(), list.end());
  }

  // The first planned line gets ref -1, the second -2, and so on; statementOf turns that back into
  // the index in plannedIn_. Inserting at the upper bound keeps the list sorted, which takeMatch's
  // binary search needs.
  void addPlanned(const EntrySlot& line, int statement) {
    plannedIn_.push_back(statement);
    auto& list = byAmount_[line.amount];
    Candidate c{dayCountOf(line.date), -static_cast<int>(plannedIn_.size()), line.text};
    list.insert(std::upper_bound(list.begin(), list.end(), c), std::move(c));
  }

  // The statement of a planned line's candidate.
  int statementOf(int ref) const { return plannedIn_[static_cast<size_t>(-ref - 1)]; }

  // Gives all candidates free again: where two statements overlap, a line of each may match the
  // same booking.
  void startStatement() { used_.clear(); }

  // The candidate a line matches, taken: it matches no other line of the
  // statement. 0 for none.
  int takeMatch(const EntrySlot& line) {
    auto it = byAmount_.find(line.amount);
    if (it == byAmount_.end()) return 0;
    const int day = dayCountOf(line.date);
    auto& list = it->second;
    // The smallest int as ref puts the start before all candidates of that day. For a line on day
    // 100 the loop runs over the days 97 to 103.
    auto from = std::lower_bound(list.begin(), list.end(),
                                 Candidate{day - kMatchDays, std::numeric_limits<int>::min(), {}});
    // 0 can stand for "none", as slots are above it and planned lines below.
    int best = 0;
    std::pair<int, int> bestRank{0, 0};
    for (auto k = from; k != list.end() && k->day <= day + kMatchDays; ++k) {
      if (used_.count(k->ref)) continue;
      // An amount of 0 says nothing: such a line (a notice of the bank, or
      // a comment of the ledger) is the same line only by its whole text.
      if (line.amount == 0 && cp437Upper(k->text) != cp437Upper(line.text)) continue;
      // The closest date first, then the most similar text.
      std::pair<int, int> rank{-std::abs(k->day - day), similarity(line.text, k->text)};
      // Pairs compare by their first part first, and the distance is negative, so nearer is
      // greater: one day off with 1 shared word (-1, 1) beats two days off with 5 (-2, 5). With
      // equal ranks the candidate earlier in the list stays.
      if (!best || rank > bestRank) {
        best = k->ref;
        bestRank = rank;
      }
    }
    if (best) used_.insert(best);
    return best;
  }

 private:
  // The refs matched since startStatement.
  std::unordered_set<int> used_;
  // The statement of each planned line, in the order of addPlanned.
  std::vector<int> plannedIn_;
  std::map<int64_t, std::vector<Candidate>> byAmount_;
};

// Booking texts in order, for the key of the latest booking that starts with
// a text (the key a rule-less line takes from the history).
class KeyOfTextIndex {
 public:
  explicit KeyOfTextIndex(const Account& a) {
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      // Lines of amount 0 and those without a key or with '-' are left out, so that a later
      // unkeyed booking does not hide the key of an earlier one.
      if (e.amount != 0 && !e.key.empty() && e.key[0] != '-')
        texts_.push_back({cp437Upper(e.text), slot, e.key[0]});
    }
    std::sort(texts_.begin(), texts_.end());
  }

  // In sorted order the texts with a common prefix stand side by side, starting at the lower bound
  // of the prefix itself. Among them the highest slot gives the key. '\0' means none was found,
  // and that is cached too; the cache stays right because texts_ does not change after the
  // constructor.
  char latestKeyStartingWith(const std::string& upperPrefix) {
    // An empty prefix would fit every text and return the key of some unrelated booking.
    if (upperPrefix.empty()) return '\0';
    auto cached = cache_.find(upperPrefix);
    if (cached != cache_.end()) return cached->second;
    char key = '\0';
    int latest = 0;
    for (auto k = std::lower_bound(texts_.begin(), texts_.end(), Text{upperPrefix, 0, '\0'});
         k != texts_.end() && k->text.compare(0, upperPrefix.size(), upperPrefix) == 0; ++k)
      if (k->slot > latest) {
        latest = k->slot;
        key = k->key;
      }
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

// Writes an amount in statement units, which have five decimals. The digits are padded to 6 so
// that one stands before the point: 5 becomes "0.00005". Zeros at the end go until two decimals
// are left: 1250000 becomes "12.50000" and then "12.50".
std::string amountForMessage(int64_t amount) {
  std::string digits = std::to_string(std::llabs(amount));
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  digits.insert(digits.size() - 5, ".");
  while (digits.back() == '0' && digits[digits.size() - 3] != '.') digits.pop_back();
  return (amount < 0 ? "-" : "") + digits;
}

// Plans the lines of a run one by one; a line that refuses the whole import
// leaves the reason in the plan.
struct LinePlanner {
  // The planner's methods are const, yet they change the plan, the index's used marks and the text
  // cache through these references.
  const RunState& state;
  int account;
  const std::vector<ImportRule>& rules;
  BookingIndex& bookings;
  KeyOfTextIndex& texts;
  ImportPlan& plan;
  // How many statement units make one unit of the ledger file.
  int64_t perUnit;

  void skip(PlannedLine& p, SkipReason why) const {
    p.fate = LineFate::Skipped;
    p.why = why;
  }

  // The file and the line of a line's message.
  static std::string whereOf(const Statement& st, const StatementLine& line) {
    return st.source + " " + ksd::whereOf(line);
  }

  // The first reason is kept and later ones are dropped. Planning goes on all the same, so the
  // plan still lists every line.
  void refuse(PlannedLine& p, const std::string& where, const std::string& why) const {
    if (plan.refusal.empty()) plan.refusal = where + ": " + why;
    skip(p, SkipReason::Amount);
  }

  // The first test that applies gives the reason. The match comes last because it takes its
  // candidate: a line that is skipped or refused must not use up a booking that another line
  // needs.
  void fate(PlannedLine& p, const Statement& st, const StatementLine& line) const {
    // A statement that names no currency counts as EUR, and a line that names none as having the
    // statement's.
    const std::string_view currency =
        st.currency.empty() ? std::string_view("EUR") : std::string_view(st.currency);
    if (!isInYearWindow(line.date.year)) {
      skip(p, SkipReason::OutsideYears);
    } else if (dateNumber(p.entry.date) > state.workingDateNumber) {
      skip(p, SkipReason::AfterWorkingDate);
    } else if (!line.currency.empty() && line.currency != currency) {
      skip(p, SkipReason::Currency);
    } else if (line.pending) {
      // The entry's amount has already lost the remainder of the division, so the statement's own
      // amount is tested: with 1000 statement units to one of the file, 12345 leaves 345 and is
      // refused.
      skip(p, SkipReason::NotBooked);
    } else if (line.amount % perUnit != 0) {
      refuse(p, whereOf(st, line),
             "der Betrag " + amountForMessage(line.amount) +
                 " ist in der Datei nicht genau zu halten");
    } else if (std::llabs(p.entry.amount) >= kAmountInputLimitUnits) {
      refuse(p, whereOf(st, line),
             "der Betrag " + amountForMessage(line.amount) + " ist zu groß für die Datei");
    } else if (const int ref = bookings.takeMatch(p.entry)) {
      p.fate = LineFate::AlreadyBooked;
      // A slot above 0 is a booking of the account, numbered from the carry-forward slot; a ref
      // below 0 is a new line of an earlier statement.
      if (ref > 0)
        p.bookedAs = ref - kCarryForwardSlot;
      else
        p.earlierStatement = bookings.statementOf(ref);
    }
  }

  void keyAndTransfer(PlannedLine& p, const Statement& st, const StatementLine& line,
                      const std::string& lead) const {
    // The rules' needles are stored in CP437 capitals, so both texts are brought into the same
    // form before the search.
    const ImportRule* r =
        findRule(rules, cp437Upper(toCp437(line.counterparty)), cp437Upper(toCp437(line.purpose)));
    if (!r) {
      const char k = texts.latestKeyStartingWith(cp437Upper(lead));
      p.entry.key = std::string(1, k ? k : '-');
      return;
    }
    p.entry.key = std::string(1, r->key);
    if (!r->text.empty()) p.entry.text = r->text;
    if (!r->transferTo) return;
    // Rules number accounts from 1, the state from 0: "#3" is index 2.
    const int other = r->transferTo - 1;
    if (other == account || other > state.lastAccountIndex) {
      // The line itself stays new; it is the refusal that keeps the plan from being booked.
      if (plan.refusal.empty())
        plan.refusal = whereOf(st, line) + ": die Regel '" + cp437ToUtf8(r->needle) + " = #" +
                       std::to_string(r->transferTo) + "' nennt " +
                       (other == account ? "das eigene Konto" : "kein Konto der Datei");
      return;
    }
    p.transferTo = other;
    // The '#' takes one place, so the text is cut one short of the limit to stay within it.
    p.entry.text = "#" + p.entry.text.substr(0, kImportTextLength - 1);
  }

  // The entry is filled in first, as fate reads its date, text and amount. A date that is not
  // valid becomes an empty text.
  void operator()(int statement, const Statement& st, size_t index) const {
    const StatementLine& line = st.lines[index];
    PlannedLine p;
    p.statement = statement;
    p.line = index;
    LineText built = statementLineText(line.counterparty, line.purpose);
    p.entry.date = line.date.valid() ? dateText(line.date) : "";
    p.entry.text = std::move(built.text);
    p.entry.amount = line.amount / perUnit;
    fate(p, st, line);
    if (p.fate == LineFate::New) keyAndTransfer(p, st, line, built.lead);
    plan.lines.push_back(std::move(p));
  }
};

// Listed in date order, a line without a date after the line before it;
// sorted by their places and moved along, as a run may hold many lines.
void inDateOrder(std::vector<PlannedLine>::iterator from, std::vector<PlannedLine>::iterator to) {
  const auto count = static_cast<size_t>(to - from);
  std::vector<int32_t> keys(count);
  // Undated lines before the first dated one get 0 and so stay in front.
  int32_t last = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!from[i].entry.date.empty()) last = dateNumber(from[i].entry.date);
    keys[i] = last;
  }
  std::vector<size_t> order(count);  // the line that goes to each place
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so lines of one day keep the statement's order and an undated line stays behind the
  // one whose key it took.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return keys[x] < keys[y]; });
  for (size_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    PlannedLine held = std::move(from[start]);
    size_t at = start;
    while (order[at] != start) {
      const size_t next = order[at];
      from[at] = std::move(from[next]);
      order[at] = at;
      at = next;
    }
    from[at] = std::move(held);
    order[at] = at;
  }
}

}  // namespace

// `statements` must be the ones the plan was made from, in the same order, as the currency is
// looked up by the line's places in them.
std::string whyText(const PlannedLine& p, const std::vector<Statement>& statements) {
  switch (p.why) {
    case SkipReason::OutsideYears:
      return "außerhalb der Jahre 1950 bis 2049";
    case SkipReason::AfterWorkingDate:
      return "nach dem Arbeitsdatum";
    case SkipReason::Currency:
      return "Währung " +
             quotedField(statements[static_cast<size_t>(p.statement)].lines[p.line].currency);
    case SkipReason::NotBooked:
      return "noch nicht gebucht";
    case SkipReason::Amount:
      return "Betrag";
    case SkipReason::None:
      break;
  }
  return {};
}

int ImportPlan::newCount() const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.fate == LineFate::New; }));
}

ImportPlan planImport(const RunState& state, int account, const std::vector<Statement>& statements,
                      const std::vector<ImportRule>& rules) {
  const Account& a = state.account(account);
  BookingIndex bookings(a);
  KeyOfTextIndex texts(a);
  ImportPlan plan;
  const LinePlanner planLine{
      state, account, rules, bookings, texts, plan, kStatementScale / state.amountScale};
  size_t lines = 0;
  for (const Statement& st : statements) lines += st.lines.size();
  plan.lines.reserve(lines);
  for (size_t k = 0; k < statements.size(); ++k) {
    // A statement's new lines join the index only after its last line. Two equal payments in one
    // statement therefore both stay new, while the same payment in the next statement finds them.
    bookings.startStatement();
    // A place rather than an iterator, which growth of the vector could make invalid.
    const auto first = static_cast<std::ptrdiff_t>(plan.lines.size());
    for (size_t i = 0; i < statements[k].lines.size(); ++i)
      planLine(static_cast<int>(k), statements[k], i);
    // The later statements see this one's new lines as booked.
    for (auto p = plan.lines.begin() + first; k + 1 < statements.size() && p != plan.lines.end();
         ++p)
      if (p->fate == LineFate::New) bookings.addPlanned(p->entry, static_cast<int>(k));
    // Moving the lines does no harm to the index, whose refs lead to a statement and not to a
    // place in the plan.
    inDateOrder(plan.lines.begin() + first, plan.lines.end());
  }
  return plan;
}

bool bookImport(RunState& state, int account, const ImportPlan& plan, LedgerEvents* events) {
  std::vector<const PlannedLine*> lines;
  for (const PlannedLine& p : plan.lines)
    if (p.fate == LineFate::New) lines.push_back(&p);
  // Merges the statements into one order by date; lines of the same day stay in the plan's order.
  std::stable_sort(lines.begin(), lines.end(), [](auto* x, auto* y) {
    return dateNumber(x->entry.date) < dateNumber(y->entry.date);
  });
  auto book = [&](int into, const EntrySlot& e) {
    // insertByDate books what stands in the account's work slot, so the entry has to be put there
    // first.
    state.account(into).workSlot() = e;
    return insertByDate(state, into, dateNumber(e.date), events) != InsertOutcome::AccountFull;
  };
  for (const PlannedLine* p : lines) {
    if (!book(account, p->entry)) return false;
    if (p->transferTo < 0) continue;
    // The other half has the same date, text and key with the opposite sign: -50 here is +50
    // there.
    EntrySlot other = p->entry;
    other.amount = -other.amount;
    if (!book(p->transferTo, other)) return false;
  }
  return true;
}

AccountCheck checkStatementAccount(const Statement& statement, int accountNumber,
                                   const std::vector<AccountRule>& accounts) {
  AccountCheck check;
  // Without an account in the statement there is nothing to compare: neither refused nor
  // confirmed.
  if (statement.account.empty()) return check;
  const std::string source = statement.source + ": ";
  for (const AccountRule& rule : accounts) {
    const bool same = sameBankAccount(rule.bankAccount, statement.account);
    // Refuses even when an earlier rule has confirmed the account, so the refusal counts before
    // `confirmed`.
    if (same && rule.number != accountNumber) {
      check.refusal = source + "der Auszug ist von " + quotedField(statement.account) +
                      ", laut Regeldatei Konto " + std::to_string(rule.number) + ", nicht Konto " +
                      std::to_string(accountNumber);
      return check;
    }
    if (same) check.confirmed = true;
  }
  // From here on no rule names the statement's bank account. The import is still refused if the
  // chosen account is tied to another one; if it has no rule at all, the check stays open.
  if (check.confirmed) return check;
  for (const AccountRule& rule : accounts)
    if (rule.number == accountNumber) {
      check.refusal = source + "der Auszug ist von " + quotedField(statement.account) + ", Konto " +
                      std::to_string(accountNumber) + " laut Regeldatei von " + rule.bankAccount;
      return check;
    }
  return check;
}

int64_t balanceAt(const RunState& state, int account, const CalendarDay& day) {
  const Account& a = state.account(account);
  const int32_t until = dateNumber(dateText(day));
  int64_t balance = a.carryForward().amount;
  for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
    const EntrySlot& e = a.slot(slot);
    // Stopping here relies on the slots being in date order.
    if (dateNumber(e.date) > until) break;
    balance += e.amount;
  }
  return balance;
}

}  // namespace ksd
