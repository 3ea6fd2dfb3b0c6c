/*
 * Turns the text of a bank's CSV export into a Statement. splitLines cuts the text, findHeader
 * settles the header line, the separator and the profile together, and readBankCsv then reads
 * every later line through the column names of that profile. Column names are compared in lower
 * case on both sides. A full line with an unreadable date or amount stops the import, while blank
 * lines and short lines without a date are passed over.
 */
#include "import/csv_reader.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// One line's fields; `quoted` fields may hold the separator.
std::vector<std::string> splitCsvLine(const std::string& line, char sep) {
  // Starts with one field, so that back() is valid from the first character on; an empty line
  // gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one: the field "a ""b"";c" in its outer quotes is
      // read as a "b";c, and the separator in it does not split.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == sep && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& f : fields) f = std::string(trimBlanks(f));
  return fields;
}

// The cast matters: the bytes of UTF-8 umlauts can be negative as char, which tolower must not be
// given.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Blank lines are kept, so that index + 1 is the line number shown in errors. A line feed at the
// very end adds no further line. Quotes are not looked at here, so a field cannot run over a line
// end.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// `profile` points into the caller's list of profiles, which must outlive the Header.
struct Header {
  size_t line = 0;  // index into the lines
  char separator = ';';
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

// Tries ';' before ',' on each of the first 40 lines and stops at the first line and separator
// that fit any profile.
std::optional<Header> findHeader(const std::vector<std::string>& lines,
                                 const std::vector<BankProfile>& profiles) {
  for (size_t i = 0; i < lines.size() && i < 40; ++i) {
    for (char sep : {';', ','}) {
      Header h;
      h.line = i;
      h.separator = sep;
      std::vector<std::string> names = splitCsvLine(lines[i], sep);
      h.fieldCount = names.size();
      // emplace keeps the first index, so of two columns with the same name the left one is read.
      for (size_t k = 0; k < names.size(); ++k) h.columns.emplace(lower(names[k]), k);
      // The profile that names the most columns is the most particular one.
      for (const BankProfile& p : profiles)
        if (matches(p, h.columns) &&
            (!h.profile || p.requiredColumns().size() > h.profile->requiredColumns().size()))
          h.profile = &p;
      // Only a strictly larger number of columns replaces a profile already found, so on a tie the
      // one earlier in the list stays.
      if (h.profile) return h;
    }
  }
  return std::nullopt;
}

// Gives a default day for text of another form, so callers must test valid(). "05.03.24" and
// "05.03.2024" both mean 5 March 2024; two-digit years lie in 2000 to 2099.
CalendarDay germanDate(const std::string& s) {
  CalendarDay d;
  if ((s.size() != 8 && s.size() != 10) || s[2] != '.' || s[5] != '.') return d;
  // The digits are checked first because the results of parseInteger below are used without a
  // test. These positions exist in both lengths; the last two of the long form follow separately.
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return d;
  if (s.size() == 10 && (!std::isdigit(static_cast<unsigned char>(s[8])) ||
                         !std::isdigit(static_cast<unsigned char>(s[9]))))
    return d;
  const int year = *parseInteger(s.substr(6));
  d = {s.size() == 8 ? 2000 + year : year, *parseInteger(s.substr(3, 2)),
       *parseInteger(s.substr(0, 2))};
  return d;
}

}  // namespace

Statement readBankCsv(const std::string& utf8, const std::vector<BankProfile>& profiles,
                      std::string& profileUsed) {
  const std::vector<std::string> lines = splitLines(utf8);
  std::optional<Header> header = findHeader(lines, profiles);
  if (!header)
    throw StatementError("no line names the columns of a known bank export; give --profile-file");
  const BankProfile& p = *header->profile;
  // Set as soon as the header is found, so it names the profile even when a later line throws.
  profileUsed = p.name;
  // A field the profile leaves empty has no column and reads as an empty string. For the others
  // at() relies on matches() having found them in the header.
  auto column = [&](const std::string& name) -> std::optional<size_t> {
    if (name.empty()) return std::nullopt;
    return header->columns.at(lower(name));
  };
  const size_t needed = header->fieldCount;
  Statement out;
  for (size_t i = header->line + 1; i < lines.size(); ++i) {
    // Drops blank lines and rows of bare separators such as ";;;".
    if (lines[i].find_first_not_of(" ;,\"") == std::string::npos) continue;
    const std::string where = "line " + std::to_string(i + 1);
    std::vector<std::string> f = splitCsvLine(lines[i], header->separator);
    auto field = [&](const std::string& name) {
      auto k = column(name);
      return k && *k < f.size() ? f[*k] : std::string();
    };
    // A short line with a valid date is taken for a damaged booking and refused rather than
    // dropped. Longer lines than the header are accepted, their extra fields unread.
    if (f.size() < needed) {
      // Banks end the list with lines of their own ("Kontostand;...").
      if (!germanDate(field(p.date)).valid()) continue;
      throw StatementError(where + ": " + std::to_string(f.size()) + " fields, the header has " +
                           std::to_string(needed));
    }
    StatementLine line;
    line.where = where;
    line.date = germanDate(field(p.date));
    if (!line.date.valid())
      throw StatementError(where + ": the date '" + field(p.date) + "' is no day dd.mm.yyyy");
    std::optional<int64_t> amount;
    if (!p.amount.empty()) {
      amount = parseStatementAmount(field(p.amount), ',', '.');
    } else {
      auto debit = parseStatementAmount(field(p.debit), ',', '.');
      auto credit = parseStatementAmount(field(p.credit), ',', '.');
      // Exactly one of the two columns must hold an amount; otherwise the line is refused below.
      // The column decides the sign, so 50,00 and -50,00 under debit both become minus 50.
      if (debit && !credit) amount = -std::llabs(*debit);
      if (credit && !debit) amount = std::llabs(*credit);
    }
    if (!amount)
      throw StatementError(where + ": the amount '" +
                           (p.amount.empty() ? field(p.debit) + field(p.credit) : field(p.amount)) +
                           "' is no amount");
    line.amount = *amount;
    // Statement::currency is not set here, so planImport compares this with EUR.
    line.currency = field(p.currency);
    line.counterparty = field(p.counterparty);
    // For profiles with separate names: a negative amount takes the payee, any other the payer.
    if (line.counterparty.empty()) line.counterparty = field(*amount < 0 ? p.payee : p.payer);
    line.purpose = field(p.purpose);
    out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace ksd
