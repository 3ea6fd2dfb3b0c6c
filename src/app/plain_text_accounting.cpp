#include "app/plain_text_accounting.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_text.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"

namespace ksd {
namespace {

const std::string kOpeningBalances = "Equity:Opening balances";
const std::string kTransfers = "Assets:Transfers";
const std::string kCommodity = "EUR";

// A text of the file as the readers take it: control bytes (a tab among
// them) are blanks, and blanks are trimmed and never two in a row, as two
// end an account name.
std::string readable(std::string_view cp437) {
  std::string blanked(cp437);
  for (char& c : blanked)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';
  std::string out;
  for (char c : cp437ToUtf8(trimBlanks(blanked))) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// One level of an account name: ':' separates the levels, ';' starts a
// comment.
std::string namePart(std::string_view cp437) {
  std::string name = readable(cp437);
  std::replace(name.begin(), name.end(), ':', '-');
  std::replace(name.begin(), name.end(), ';', '-');
  return name;
}

// A description may not open with what the readers take for a status mark
// or a transaction code, and ';' would start a comment.
std::string description(const EntrySlot& e) {
  std::string d = readable(e.text);
  std::replace(d.begin(), d.end(), ';', ',');
  if (d.empty()) return "-";
  if (d[0] == '*' || d[0] == '!' || d[0] == '(') d.insert(0, "- ");
  return d;
}

bool isTransferHalf(const EntrySlot& e) {
  return e.text.rfind("# ", 0) == 0;
}

bool hasNoKey(const EntrySlot& e) {
  return e.key.empty() || e.key[0] == '-';
}

std::string ordinal(int n) {
  const int last = n % 10;
  const char* suffix = (n / 10 == 1 || last > 3 || last == 0) ? "th"
                       : last == 1                            ? "st"
                       : last == 2                            ? "nd"
                                                              : "rd";
  return std::to_string(n) + suffix;
}

// The leaf names given so far: hledger's check of unique leaf names wants
// each last part of a name once, so a name already taken gets a number.
class LeafNames {
 public:
  std::string claim(const std::string& name, int firstNumber) {
    std::string candidate = name;
    for (int n = firstNumber; !taken_.insert(candidate).second; ++n)
      candidate = name + " " + std::to_string(n);
    return candidate;
  }

 private:
  std::set<std::string> taken_;
};

using Place = std::pair<int, int>;  // account, slot

class AccountingWriter {
 public:
  AccountingWriter(const RunState& s, int account, AccountingDialect dialect)
      : s_(s), only_(account), dialect_(dialect) {
    leaves_.claim("Opening balances", 2);
    leaves_.claim("Transfers", 2);
    for (int i = 0; i <= s.lastAccountIndex; ++i) {
      std::string name = namePart(s.account(i).name);
      assets_.push_back("Assets:" + leaves_.claim(name.empty() ? "Konto" : name, i + 1));
      std::array<std::string, 26>& keys = keyNames_.emplace_back();
      for (size_t k = 0; k < keys.size(); ++k) {
        keys[k] = namePart(s.account(i).keyTexts[k]);
        if (keys[k].empty()) keys[k] = std::string(1, static_cast<char>('A' + k));
      }
    }
    nameCategories();
    if (account == 0) {
      pairTransfers(kFirstLedgerSlot, [](const Account& a) { return a.lastSlot; });
      pairTransfers(1, [](const Account& a) { return a.standingCount; });
    }
  }

  void write(std::ostream& out) {
    std::ostringstream body;
    transactions(body);
    for (int i = 0; i <= s_.lastAccountIndex; ++i)
      if (exported(i)) standingOrders(body, i);
    // hledger takes a format only with a decimal mark, ledger none without
    // decimals after it, so a file without decimals declares no format.
    out << "commodity " << kCommodity << "\n";
    if (s_.amountScale == 100) out << "    format 1000.00 " << kCommodity << "\n";
    out << "\n";
    // Every exported account is declared, so that one without bookings
    // shows its balance of 0.
    for (int i = 0; i <= s_.lastAccountIndex; ++i)
      if (exported(i)) out << "account " << assets_[static_cast<size_t>(i)] << "\n";
    for (const std::string& name : used_) out << "account " << name << "\n";
    out << "\n" << body.str();
  }

 private:
  bool exported(int i) const { return only_ == 0 || only_ == i + 1; }
  const Account& account(int i) const { return s_.account(i); }
  const std::string& asset(int i) const { return assets_[static_cast<size_t>(i)]; }

  // The other posting's name of a booking by its key: the key's text, or its
  // letter where the account has none.
  const std::string& keyName(int i, const EntrySlot& e) const {
    static const std::string kNoKey = "ohne Schlüssel";
    const char k = e.key.empty() ? '-' : e.key[0];
    if (k < 'A' || k > 'Z') return kNoKey;
    return keyNames_[static_cast<size_t>(i)][static_cast<size_t>(k - 'A')];
  }

  // The balance an account starts with: a first line without key where
  // nothing was carried forward.
  bool isStartingBalance(int i, int slot) const {
    const Account& a = account(i);
    const EntrySlot& e = a.slot(slot);
    return slot == kFirstLedgerSlot && a.carryForward().amount == 0 && hasNoKey(e) &&
           !isTransferHalf(e);
  }

  // One category per key name over the whole file: income where its
  // bookings add up to more than 0, else expenses; a name used only by
  // standing orders goes by theirs.
  void nameCategories() {
    std::vector<std::string> order;
    std::map<std::string, int64_t> booked, standing;
    auto add = [&](std::map<std::string, int64_t>& totals, int i, const EntrySlot& e) {
      const std::string& name = keyName(i, e);
      if (!booked.contains(name) && !standing.contains(name)) order.push_back(name);
      totals[name] += e.amount;
    };
    for (int i = 0; i <= s_.lastAccountIndex; ++i) {
      const Account& a = account(i);
      for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
        const EntrySlot& e = a.slot(slot);
        if (e.amount != 0 && !isTransferHalf(e) && !isStartingBalance(i, slot)) add(booked, i, e);
      }
      for (int slot = 1; slot <= a.standingCount; ++slot)
        if (!isTransferHalf(a.slot(slot))) add(standing, i, a.slot(slot));
    }
    for (const std::string& name : order) {
      const int64_t total = booked.contains(name) ? booked[name] : standing[name];
      categories_[name] = (total > 0 ? "Income:" : "Expenses:") + leaves_.claim(name, 2);
    }
  }

  // Pairs each transfer half in slots first..last(account) with an unpaired
  // half of the same date, text and opposite amount in another account, in
  // the order of the file.
  template <typename LastSlot>
  void pairTransfers(int first, LastSlot last) {
    using Key = std::tuple<int32_t, int64_t, std::string>;
    std::multimap<Key, Place> open;
    for (int i = 0; i <= s_.lastAccountIndex; ++i) {
      const Account& a = account(i);
      for (int slot = first; slot <= last(a); ++slot) {
        const EntrySlot& e = a.slot(slot);
        if (e.amount == 0 || !isTransferHalf(e)) continue;
        const int32_t date = dateNumber(e.date);
        auto [from, to] = open.equal_range(Key{date, -e.amount, e.text});
        auto match = std::find_if(from, to, [&](const auto& o) { return o.second.first != i; });
        if (match == to) {
          open.emplace(Key{date, e.amount, e.text}, Place{i, slot});
          continue;
        }
        partner_[match->second] = {i, slot};
        partner_[{i, slot}] = match->second;
        open.erase(match);
      }
    }
  }

  const Place* partnerOf(int i, int slot) const {
    auto p = partner_.find({i, slot});
    return p == partner_.end() ? nullptr : &p->second;
  }

  const std::string& use(const std::string& name) {
    used_.insert(name);
    return name;
  }

  // The name of the posting that balances a line: the other account of a
  // transfer, else its category.
  const std::string& other(int i, int slot) {
    const EntrySlot& e = account(i).slot(slot);
    if (const Place* p = partnerOf(i, slot)) return asset(p->first);
    if (isTransferHalf(e)) return use(kTransfers);
    if (slot >= kFirstLedgerSlot && isStartingBalance(i, slot)) return use(kOpeningBalances);
    return use(categories_.at(keyName(i, e)));
  }

  void postings(std::ostream& out, int i, int64_t amount, const std::string& otherName) const {
    out << "    " << asset(i) << "  " << amountText(amount, s_.amountScale) << " " << kCommodity
        << "\n    " << otherName << "\n";
  }

  // The ledger starts from the carry-forward, dated on the last booking
  // folded into it: so it stands no later than the first line left, and on
  // that line where nothing was folded yet (an empty date).
  std::string carryForwardDate(const Account& a) const {
    const std::string& carried = a.carryForward().date;
    if (a.lineCount() == 0) return isoDate(carried);
    const std::string first = isoDate(a.line(1).date);
    return carried.empty() ? first : std::min(isoDate(carried), first);
  }

  struct Transaction {
    std::string date;
    int account;
    int slot;  // kCarryForwardSlot for the carry-forward
  };

  void transactions(std::ostream& out) {
    std::vector<Transaction> all;
    for (int i = 0; i <= s_.lastAccountIndex; ++i) {
      if (!exported(i)) continue;
      const Account& a = account(i);
      if (a.carryForward().amount != 0) all.push_back({carryForwardDate(a), i, kCarryForwardSlot});
      for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
        if (a.slot(slot).amount == 0) continue;  // comment lines carry no amount
        const Place* p = partnerOf(i, slot);
        if (p && *p < Place{i, slot}) continue;  // written with its first half
        all.push_back({isoDate(a.slot(slot).date), i, slot});
      }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Transaction& x, const Transaction& y) { return x.date < y.date; });
    for (const Transaction& t : all) transaction(out, t);
  }

  void transaction(std::ostream& out, const Transaction& t) {
    const EntrySlot& e = account(t.account).slot(t.slot);
    const std::string where = "account " + std::to_string(t.account + 1);
    if (t.slot == kCarryForwardSlot) {
      out << t.date << " Übertrag  ; carry-forward of " << where << "\n";
      postings(out, t.account, e.amount, use(kOpeningBalances));
      out << "\n";
      return;
    }
    const std::string key = readable(e.key);
    out << t.date << " " << description(e) << "  ; booking " << t.slot - kCarryForwardSlot << " of "
        << where << ", key " << (key.empty() ? "-" : key);
    if (const Place* p = partnerOf(t.account, t.slot))
      out << ", transfer with booking " << p->second - kCarryForwardSlot << " of account "
          << p->first + 1;
    out << "\n";
    postings(out, t.account, e.amount, other(t.account, t.slot));
    out << "\n";
  }

  // --- standing orders and pre-bookings ---

  void standingOrders(std::ostream& out, int i) {
    const Account& a = account(i);
    for (int slot = 1; slot <= a.standingCount; ++slot) {
      const Place* p = partnerOf(i, slot);
      if (p && *p < Place{i, slot}) continue;  // written with its first half
      standingOrder(out, i, slot);
    }
  }

  void standingOrder(std::ostream& out, int i, int slot) {
    const EntrySlot& e = account(i).slot(slot);
    const int r = repetitionsPerYear(e.key);
    std::string label = (r == 0 ? "pre-booking " : "standing order ") + std::to_string(slot) +
                        " of account " + std::to_string(i + 1);
    if (const Place* p = partnerOf(i, slot))
      label += ", transfer with standing order " + std::to_string(p->second) + " of account " +
               std::to_string(p->first + 1);
    const std::string amount = amountText(e.amount, s_.amountScale) + " " + kCommodity;
    const int32_t n = dateNumber(e.date);
    const int day = n % 100;
    if (r < 0 || r > 12 || (r > 0 && 12 % r != 0)) {
      out << "; " << label << ", " << r << " times a year from " << isoDate(e.date) << ": "
          << description(e) << " " << amount << "\n\n";
      return;
    }
    const int step = r == 0 ? 0 : 12 / r;
    const std::string period = step == 1 ? "monthly" : "every " + std::to_string(step) + " months";
    if (step > 0 && day == 1) {
      rule(out, i, slot, period + " from " + isoDate(e.date), label);
      return;
    }
    if (dialect_ == AccountingDialect::Common) {
      out << "; " << label << ", "
          << (step == 0 ? "due " : period + " on day " + std::to_string(day) + " from ")
          << isoDate(e.date) << ": " << description(e) << " " << amount << "\n\n";
      return;
    }
    hledgerRules(out, i, slot, step, label);
  }

  // Rules for what only hledger can say: a pre-booking as a rule of one day,
  // a monthly order on its day (hledger takes a day past the month's end as
  // the month's last day), an order of a longer period as a yearly rule for
  // each of its months. hledger begins such a rule where its start date
  // says, and keeps the day of that date, so a rule starts on a date that
  // has the order's day.
  void hledgerRules(std::ostream& out, int i, int slot, int step, const std::string& label) {
    const EntrySlot& e = account(i).slot(slot);
    const int32_t n = dateNumber(e.date);
    const int day = n % 100, month = n / 100 % 100, year = 1900 + n / 10000;
    const CalendarDay due = calendarDayOf(e.date);
    if (step == 0 || (step == 1 && day > daysInMonth(month, year))) {
      rule(out, i, slot, "daily from " + isoDate(due) + " to " + isoDate(daysAfter(due, 1)), label);
      if (step == 0) return;
    }
    if (step == 1) {
      const bool now = day <= daysInMonth(month, year);
      const int m = now ? month : month % 12 + 1, y = now || month < 12 ? year : year + 1;
      rule(out, i, slot,
           "every " + ordinal(day) + " day of month from " + isoDate(CalendarDay{y, m, day}),
           label);
      return;
    }
    static const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int k = 0; k < 12 / step; ++k) {
      const int m = (month - 1 + k * step) % 12 + 1, y = year + (month - 1 + k * step) / 12;
      if (m == 2 && day > 28) {
        out << "; " << label << ": on the last day of February from " << y
            << ", which no yearly rule of hledger names: " << description(e) << " "
            << amountText(e.amount, s_.amountScale) << " " << kCommodity << "\n\n";
        continue;
      }
      const int d = std::min(day, daysInMonth(m, y));
      rule(out, i, slot,
           "every " + ordinal(d) + " " + kMonths[static_cast<size_t>(m - 1)] + " from " +
               isoDate(CalendarDay{y, m, d}),
           label);
    }
  }

  // A periodic rule. ledger takes nothing after the period, so there the
  // order's text stands in the rule's comment.
  void rule(std::ostream& out, int i, int slot, const std::string& period,
            const std::string& label) {
    const EntrySlot& e = account(i).slot(slot);
    out << "~ " << period;
    if (dialect_ == AccountingDialect::Hledger)
      out << "  " << description(e) << "\n    ; " << label << "\n";
    else
      out << "\n    ; " << description(e) << ", " << label << "\n";
    postings(out, i, e.amount, other(i, slot));
    out << "\n";
  }

  const RunState& s_;
  const int only_;
  const AccountingDialect dialect_;
  LeafNames leaves_;
  std::vector<std::string> assets_;                    // "Assets:NAME" per account
  std::vector<std::array<std::string, 26>> keyNames_;  // per account and key letter
  std::map<std::string, std::string> categories_;      // key name -> account
  // The other half of a linked transfer, for ledger and standing slots.
  std::map<Place, Place> partner_;
  std::set<std::string> used_;  // accounts posted to besides the exported ones
};

}  // namespace

void exportPlainTextAccounting(const RunState& s, int account, AccountingDialect dialect,
                               std::ostream& out) {
  AccountingWriter(s, account, dialect).write(out);
}

}  // namespace ksd
