#include "app/journal_export.hpp"

#include <algorithm>
#include <map>
#include <ostream>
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

constexpr const char* kTransfers = "Assets:Transfers";

// Account names: ':' separates account levels, two blanks end the name and
// ';' starts a comment, so none of them may stand inside.
std::string journalName(const std::string& cp437) {
  std::string out;
  for (char c : cp437ToUtf8(trimBlanks(cp437))) {
    if (c == ':' || c == ';') c = '-';
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return std::string(trimBlanks(out));
}

bool isTransferHalf(const EntrySlot& e) {
  return e.text.rfind("# ", 0) == 0;
}

// A description may not open with what the readers take for a status mark
// or a transaction code, and ';' would start a comment.
std::string description(const EntrySlot& e) {
  std::string d = cp437ToUtf8(trimBlanks(e.text));
  std::replace(d.begin(), d.end(), ';', ',');
  if (d.empty()) return "-";
  if (d[0] == '*' || d[0] == '!' || d[0] == '(') d.insert(0, "- ");
  return d;
}

struct Journal {
  const RunState& s;
  std::vector<std::string> assets;  // "Assets:NAME" per account, unique
  // Booking slot of the counterpart in another account, per account and
  // slot; the half written first carries the whole transfer.
  std::map<std::pair<int, int>, std::pair<int, int>> partner;

  explicit Journal(const RunState& state) : s(state) {
    for (int i = 0; i <= s.lastAccountIndex; ++i) {
      std::string name = journalName(s.account(i).name);
      if (name.empty()) name = "Konto";
      std::string unique = "Assets:" + name;
      if (std::find(assets.begin(), assets.end(), unique) != assets.end())
        unique += " " + std::to_string(i + 1);
      assets.push_back(unique);
    }
  }

  // Pairs each transfer half with an unpaired half of the same date, text
  // and opposite amount in another account, in the order of the file.
  void pairTransfers() {
    using Key = std::tuple<int32_t, int64_t, std::string>;
    std::multimap<Key, std::pair<int, int>> open;
    for (int i = 0; i <= s.lastAccountIndex; ++i) {
      const Account& a = s.account(i);
      for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
        const EntrySlot& e = a.slot(slot);
        if (e.amount == 0 || !isTransferHalf(e)) continue;
        int32_t date = dateNumber(e.date);
        auto [first, last] = open.equal_range(Key{date, -e.amount, e.text});
        auto match = std::find_if(first, last, [&](const auto& o) { return o.second.first != i; });
        if (match == last) {
          open.emplace(Key{date, e.amount, e.text}, std::pair{i, slot});
          continue;
        }
        partner[match->second] = {i, slot};
        partner[{i, slot}] = match->second;
        open.erase(match);
      }
    }
  }

  // The other posting of a booking: the key's text, or its letter where the
  // account has no text for it.
  std::string category(int i, const EntrySlot& e) const {
    if (isTransferHalf(e)) return kTransfers;
    std::string name = "ohne Schluessel";
    char k = e.key.empty() ? '-' : e.key[0];
    if (k >= 'A' && k <= 'Z') {
      name = journalName(s.account(i).keyTexts[static_cast<size_t>(k - 'A')]);
      if (name.empty()) name = std::string(1, k);
    }
    return (e.amount > 0 ? "Income:" : "Expenses:") + name;
  }

  void postings(std::ostream& out, int i, const EntrySlot& e, const std::string& other) const {
    out << "    " << assets[static_cast<size_t>(i)] << "  " << amountText(e.amount, s.amountScale)
        << "\n    " << other << "\n\n";
  }

  void bookings(std::ostream& out, int i) const {
    const Account& a = s.account(i);
    const std::string& account = assets[static_cast<size_t>(i)];
    for (int slot = kFirstLedgerSlot; slot <= a.lastSlot; ++slot) {
      const EntrySlot& e = a.slot(slot);
      if (e.amount == 0) continue;  // comment lines carry no amount
      auto p = partner.find({i, slot});
      if (p != partner.end() && p->second < std::pair{i, slot}) continue;  // written with it
      out << isoDate(e.date) << " " << description(e) << "  ; " << account << " booking "
          << slot - kCarryForwardSlot << ", key " << cp437ToUtf8(e.key);
      if (p == partner.end()) {
        out << "\n";
        postings(out, i, e, category(i, e));
        continue;
      }
      auto [j, other] = p->second;
      const std::string& to = assets[static_cast<size_t>(j)];
      out << ", transfer with " << to << " booking " << other - kCarryForwardSlot << "\n";
      postings(out, i, e, to);
    }
  }

  void carryForward(std::ostream& out, int i) const {
    const Account& a = s.account(i);
    const EntrySlot& carry = a.carryForward();
    if (carry.amount == 0) return;
    std::string date = carry.date.empty() && !a.empty() ? a.line(1).date : carry.date;
    out << isoDate(date) << " Übertrag  ; carry-forward of " << assets[static_cast<size_t>(i)]
        << "\n";
    postings(out, i, carry, "Equity:Opening balances");
  }

  // Both readers take a periodic rule "every N months" only from the first of
  // a month (one has no form for another day, the other wants the period's
  // first day), so an order on another day stays a comment.
  void standingOrders(std::ostream& out, int i) const {
    const Account& a = s.account(i);
    const std::string& account = assets[static_cast<size_t>(i)];
    for (int slot = 1; slot <= a.standingCount; ++slot) {
      const EntrySlot& e = a.slot(slot);
      const int r = repetitionsPerYear(e.key);
      const std::string amount = amountText(e.amount, s.amountScale);
      if (r <= 0 || r > 12 || 12 % r != 0) {
        out << "; pre-booking of " << account << " due " << isoDate(e.date) << ": "
            << description(e) << " " << amount << "\n\n";
        continue;
      }
      const std::string period =
          r == 12 ? "monthly" : "every " + std::to_string(12 / r) + " months";
      const int day = dateNumber(e.date) % 100;
      if (day == 1) {
        out << "~ " << period << " from " << isoDate(e.date) << "\n    ; standing order of "
            << account << ": " << description(e) << "\n";
        postings(out, i, e, category(i, e));
      } else {
        out << "; standing order of " << account << ", " << period << " on day " << day << " from "
            << isoDate(e.date) << ": " << description(e) << " " << amount << "\n\n";
      }
    }
  }
};

}  // namespace

void exportJournal(const RunState& s, int account, std::ostream& out) {
  Journal j(s);
  if (account == 0) j.pairTransfers();
  // Declared, so that an account without bookings shows its balance of 0.
  for (int i = 0; i <= s.lastAccountIndex; ++i)
    if (account == 0 || account == i + 1)
      out << "account " << j.assets[static_cast<size_t>(i)] << "\n";
  out << "\n";
  for (int i = 0; i <= s.lastAccountIndex; ++i) {
    if (account != 0 && account != i + 1) continue;
    j.carryForward(out, i);
    j.bookings(out, i);
    j.standingOrders(out, i);
  }
}

}  // namespace ksd
