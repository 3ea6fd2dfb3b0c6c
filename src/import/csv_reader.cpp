#include "import/csv_reader.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <optional>

#include "import/csv_records.hpp"
#include "import/csv_values.hpp"
#include "import/statement_account.hpp"
#include "model/integer_text.hpp"

namespace ksd {
namespace {

constexpr size_t kHeaderSearch = 40;  // records before the header banks write at most

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isOneOfNoCase(const std::string& value, const std::vector<std::string>& values) {
  const std::string v = lower(value);
  return std::any_of(values.begin(), values.end(),
                     [&](const std::string& candidate) { return lower(candidate) == v; });
}

struct Header {
  size_t record = 0;  // index into the records
  const BankProfile* profile = nullptr;
  std::map<std::string, size_t> columns;  // lower-case header -> index
  size_t fieldCount = 0;
};

// The header's columns when it holds every column the profile names.
bool matches(const BankProfile& p, const std::map<std::string, size_t>& columns) {
  for (const std::string& c : p.requiredColumns())
    if (!columns.count(lower(c))) return false;
  return true;
}

std::optional<Header> findHeader(const std::vector<CsvRecord>& records,
                                 const std::vector<BankProfile>& profiles) {
  for (size_t i = 0; i < records.size() && i < kHeaderSearch; ++i) {
    Header h;
    h.record = i;
    h.fieldCount = records[i].fields.size();
    for (size_t k = 0; k < h.fieldCount; ++k) h.columns.emplace(lower(records[i].fields[k]), k);
    // The profile that names the most columns is the most particular one.
    for (const BankProfile& p : profiles)
      if (matches(p, h.columns) &&
          (!h.profile || p.requiredColumns().size() > h.profile->requiredColumns().size()))
        h.profile = &p;
    if (h.profile) return h;
  }
  return std::nullopt;
}

// The balance lines banks write around the list: "Kontostand vom 25.08.2023:",
// "Neuer Kontostand", a row "Endsaldo" in the list.
enum class BalanceKind { None, Opening, Closing };

struct BalanceLabel {
  BalanceKind kind = BalanceKind::None;
  CalendarDay date;  // where the label itself holds it
};

BalanceLabel balanceLabel(const std::string& field) {
  std::string text = lower(field);
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  static const std::pair<const char*, BalanceKind> kLabels[] = {
      {"kontostand", BalanceKind::Closing},           {"neuer kontostand", BalanceKind::Closing},
      {"aktueller kontostand", BalanceKind::Closing}, {"endsaldo", BalanceKind::Closing},
      {"schlusssaldo", BalanceKind::Closing},         {"anfangssaldo", BalanceKind::Opening},
      {"alter kontostand", BalanceKind::Opening},     {"letzter kontostand", BalanceKind::Opening}};
  for (auto [label, kind] : kLabels)
    if (text == label) return {kind, {}};
  constexpr std::string_view kDated = "kontostand vom ";
  if (text.starts_with(kDated)) {
    const CalendarDay d = germanDate(std::string_view(text).substr(kDated.size()));
    if (d.valid()) return {BalanceKind::Closing, d};
  }
  return {};
}

struct Reading {
  const BankProfile& profile;
  const Header& header;
  const StatementOptions& options;
  Statement out;
  std::optional<ClosingBalance> labelledClosing;
  std::vector<std::pair<size_t, ClosingBalance>> runningBalances;  // line index -> balance after
  std::vector<std::string> lineAccounts;  // of each line, where a column names it

  std::optional<size_t> column(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    if (name.starts_with('[') && name.ends_with(']')) {
      const auto n = parseInteger(name.substr(1, name.size() - 2));
      return n && *n >= 1 ? std::optional<size_t>(static_cast<size_t>(*n - 1)) : std::nullopt;
    }
    const auto found = header.columns.find(lower(name));
    if (found == header.columns.end()) return std::nullopt;  // a column the file need not have
    return found->second;
  }

  std::string field(const CsvRecord& r, const std::string& name) const {
    const auto k = column(name);
    return k && *k < r.fields.size() ? r.fields[*k] : std::string();
  }

  // A balance line (before, in or after the list); true when the record is one.
  bool takeBalance(const CsvRecord& r) {
    for (size_t i = 0; i < r.fields.size(); ++i) {
      const BalanceLabel label = balanceLabel(r.fields[i]);
      if (label.kind == BalanceKind::None) continue;
      ClosingBalance b{label.date, 0};
      std::optional<int64_t> amount;
      std::string currency;
      for (size_t k = 0; k < r.fields.size(); ++k) {
        if (!b.date.valid()) b.date = germanDate(r.fields[k]);
        if (k <= i || amount) continue;
        amount = csvAmount(r.fields[k], profile.decimalMark, currency);
        if (amount && k + 1 < r.fields.size() && isOneOfNoCase(r.fields[k + 1], profile.debitMarks))
          *amount = -*amount;
      }
      if (!amount) return true;  // a label without a figure: nothing to check
      b.amount = *amount;
      if (label.kind == BalanceKind::Opening)
        out.opening = b;
      else if (!labelledClosing || labelledClosing->date <= b.date || !b.date.valid())
        labelledClosing = b;
      return true;
    }
    return false;
  }

  std::string amountText(const CsvRecord& r) const {
    if (!profile.amount.empty()) return field(r, profile.amount);
    return field(r, profile.debit) + field(r, profile.credit);
  }

  // The signed amount of a line; throws StatementError.
  int64_t amountOf(const CsvRecord& r, std::string& currency) const {
    const char mark = profile.decimalMark;
    std::optional<int64_t> amount;
    if (!profile.amount.empty()) {
      amount = csvAmount(field(r, profile.amount), mark, currency);
    } else {
      std::string debitCurrency, creditCurrency;
      const std::string debitText = field(r, profile.debit), creditText = field(r, profile.credit);
      const auto debit = csvAmount(debitText, mark, debitCurrency);
      const auto credit = csvAmount(creditText, mark, creditCurrency);
      // The other column is empty, or zero in some exports.
      if (debit && (creditText.empty() || credit == 0)) amount = -std::llabs(*debit);
      if (credit && (debitText.empty() || debit == 0) && *credit != 0) amount = std::llabs(*credit);
      currency = debit ? debitCurrency : creditCurrency;
    }
    if (!amount)
      throw StatementError("der Betrag " + quotedField(amountText(r)) + " ist kein Betrag mit " +
                           (mark == ',' ? "Dezimalkomma" : "Dezimalpunkt"));
    if (profile.mark.empty()) return *amount;
    const std::string m = field(r, profile.mark);
    if (isOneOfNoCase(m, profile.debitMarks)) return -std::llabs(*amount);
    if (isOneOfNoCase(m, profile.creditMarks)) return std::llabs(*amount);
    throw StatementError("das Kennzeichen " + quotedField(m) + " sagt weder Soll noch Haben");
  }

  bool pending(const CsvRecord& r) const {
    return !profile.pending.empty() &&
           isOneOfNoCase(field(r, profile.pending), profile.pendingValues);
  }

  bool skipped(const CsvRecord& r) const {
    return std::any_of(r.fields.begin(), r.fields.end(),
                       [&](const std::string& f) { return isOneOfNoCase(f, profile.skipRows); });
  }

  // One record of the list; throws StatementError for a bad row.
  void readRecord(const CsvRecord& r) {
    const size_t needed = header.fieldCount;
    const bool extraAreEmpty =
        std::all_of(r.fields.begin() + static_cast<ptrdiff_t>(std::min(needed, r.fields.size())),
                    r.fields.end(), [](const std::string& f) { return f.empty(); });
    if (r.fields.size() < needed || !extraAreEmpty) {
      // Banks end the list with lines of their own.
      if (r.fields.size() < needed && !germanDate(field(r, profile.date)).valid()) return;
      throw StatementError(std::to_string(r.fields.size()) + " Felder, die Kopfzeile hat " +
                           std::to_string(needed));
    }
    StatementLine line;
    line.line = r.line;
    line.pending = pending(r);
    line.date = germanDate(field(r, profile.date));
    if (!line.date.valid() && !line.pending)
      throw StatementError("das Datum " + quotedField(field(r, profile.date)) +
                           " ist kein Tag TT.MM.JJJJ");
    std::string written;
    if (line.pending) {
      // Not yet booked: listed, never a reason to refuse the file.
      try {
        line.amount = amountOf(r, written);
      } catch (const StatementError&) {
        line.amount = 0;
      }
    } else {
      line.amount = amountOf(r, written);
    }
    line.currency = profile.currency.empty() ? written : field(r, profile.currency);
    line.counterparty = field(r, profile.counterparty);
    if (line.counterparty.empty())
      line.counterparty = field(r, line.amount < 0 ? profile.payee : profile.payer);
    line.purpose = field(r, profile.purpose);
    if (column(profile.balance) && !line.pending) {
      std::string ignored;
      const auto after = csvAmount(field(r, profile.balance), profile.decimalMark, ignored);
      if (!after)
        throw StatementError("der Saldo " + quotedField(field(r, profile.balance)) +
                             " ist kein Betrag");
      runningBalances.push_back({out.lines.size(), {line.date, *after}});
    }
    if (column(profile.account)) lineAccounts.push_back(normalAccount(field(r, profile.account)));
    out.lines.push_back(std::move(line));
  }

  // Record `index` of the file: before the header a balance or the account,
  // after it a line of the list.
  void read(size_t index, const CsvRecord& r) {
    if (index < header.record) {
      if (!takeBalance(r) && out.account.empty()) out.account = accountIn(r.fields);
      return;
    }
    if (index == header.record || std::all_of(r.fields.begin(), r.fields.end(),
                                              [](const std::string& f) { return f.empty(); }))
      return;
    if (takeBalance(r) || skipped(r)) return;
    try {
      readRecord(r);
    } catch (const StatementError& e) {
      const std::string what = "Zeile " + std::to_string(r.line) + ": " + e.what();
      if (!options.skipBadLines) throw StatementError(what);
      out.skippedLines.push_back(what);
    }
  }

  // Reads the records as the parser hands them on, none kept; what a record
  // throws ends the reading and is thrown here, outside the parser.
  void read(const std::string& text, char separator) {
    size_t index = 0;
    std::exception_ptr failure;
    forEachCsvRecord(text, separator, [&](CsvRecord& r) {
      try {
        read(index++, r);
        return true;
      } catch (...) {
        failure = std::current_exception();
        return false;
      }
    });
    if (failure) std::rethrow_exception(failure);
  }
};

// The balance after the last line of the latest day: the list may run up or
// down the days.
std::optional<ClosingBalance> lastRunningBalance(
    const std::vector<std::pair<size_t, ClosingBalance>>& balances) {
  if (balances.empty()) return std::nullopt;
  const bool downwards = balances.front().second.date > balances.back().second.date;
  return downwards ? balances.front().second : balances.back().second;
}

// A pending line without a booking day ("offen") is dated by the latest day
// of the list, so that it is listed in its place.
void datePendingLines(Statement& s) {
  CalendarDay latest;
  for (const StatementLine& l : s.lines)
    if (l.date.valid() && latest < l.date) latest = l.date;
  for (StatementLine& l : s.lines)
    if (!l.date.valid()) l.date = latest;
}

}  // namespace

Statement readBankCsv(const std::string& utf8, const std::vector<BankProfile>& profiles,
                      std::string& profileUsed, const StatementOptions& options) {
  // The header is among the first records: only those are kept to find it.
  std::optional<Header> header;
  char separator = ';';
  for (char tried : {';', ','}) {
    std::vector<CsvRecord> first;
    forEachCsvRecord(utf8, tried, [&](CsvRecord& r) {
      first.push_back(std::move(r));
      return first.size() < kHeaderSearch;
    });
    header = findHeader(first, profiles);
    separator = tried;
    if (header) break;
  }
  if (!header)
    throw StatementError(
        "keine Zeile nennt die Spalten eines bekannten Bankexports; --profile-file angeben");
  profileUsed = header->profile->name;
  Reading reading{*header->profile, *header, options, {}, {}, {}, {}};
  reading.out.lines.reserve(roomForLines(
      static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1, utf8.size()));
  reading.read(utf8, separator);
  Statement& out = reading.out;
  out.closing = reading.labelledClosing;
  if (!out.closing) out.closing = lastRunningBalance(reading.runningBalances);
  // A balance line without its date is the balance after the latest line.
  if (out.closing && !out.closing->date.valid()) {
    out.closing.reset();
    for (const StatementLine& l : out.lines)
      if (!l.pending && (!out.closing || out.closing->date < l.date)) out.closing = {l.date, 0};
    if (out.closing) out.closing->amount = reading.labelledClosing->amount;
  }
  if (out.opening && !out.opening->date.valid() && !out.lines.empty())
    out.opening->date = std::min_element(out.lines.begin(), out.lines.end(), [](auto& a, auto& b) {
                          return a.date < b.date;
                        })->date;
  datePendingLines(out);
  keepAccountLines(out, reading.lineAccounts, options.account);
  return std::move(out);  // a reference: returned as it is, not copied
}

}  // namespace ksd
