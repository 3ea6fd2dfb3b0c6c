#include "import/mt940_reader.hpp"

#include <algorithm>
#include <cctype>

#include "import/mt940_details.hpp"
#include "import/statement_account.hpp"
#include "model/date.hpp"

namespace ksd {
namespace {

struct Field {
  std::string tag;  // "61", "86", ...
  std::string value;
  int line = 0;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The tag of a line ":61:..." or ":60F:...": two digits and perhaps a
// letter; empty when the line starts no field (":KO:NR:" in a text).
std::string tagOf(std::string_view line) {
  if (line.size() < 4 || line[0] != ':' || !isDigit(line[1]) || !isDigit(line[2])) return {};
  if (line[3] == ':') return std::string(line.substr(1, 2));
  if (line.size() >= 5 && std::isupper(static_cast<unsigned char>(line[3])) && line[4] == ':')
    return std::string(line.substr(1, 3));
  return {};
}

// Hands each line of the text to `take` with its number. A line ends at LF,
// CR LF or a lone CR.
template <class Take>
void forEachLine(const std::string& text, Take take) {
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view line(text.data() + start, end - start);
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    take(line, ++number);
  }
}

// Hands the fields to `take` one by one, so that no more than one is held:
// fields start with ":tag:", other lines continue the field above.
template <class Take>
void forEachField(const std::string& text, Take take) {
  Field field;
  forEachLine(text, [&](std::string_view line, int number) {
    const std::string tag = tagOf(line);
    if (!tag.empty()) {
      if (!field.tag.empty()) take(field);
      field = {tag, std::string(line.substr(tag.size() + 2)), number};
      return;
    }
    if (line == "-" || line.empty() || line[0] == '{' || field.tag.empty()) return;
    field.value += (field.tag == "86" ? "" : "\n");
    field.value += line;
  });
  if (!field.tag.empty()) take(field);
}

StatementError errorAt(const Field& f, const std::string& what) {
  return StatementError("Zeile " + std::to_string(f.line) + " (:" + f.tag + ":): " + what);
}

int twoDigits(const std::string& s, size_t i, const Field& f, const char* what) {
  if (i + 2 > s.size() || !isDigit(s[i]) || !isDigit(s[i + 1])) throw errorAt(f, what);
  return (s[i] - '0') * 10 + (s[i + 1] - '0');
}

CalendarDay shortDate(const std::string& s, size_t at, const Field& f) {
  CalendarDay d{fullYear(twoDigits(s, at, f, "kein Datum JJMMTT")),
                twoDigits(s, at + 2, f, "kein Datum JJMMTT"),
                twoDigits(s, at + 4, f, "kein Datum JJMMTT")};
  if (!d.valid()) throw errorAt(f, "das Datum " + quotedField(s.substr(at, 6)) + " ist kein Tag");
  return d;
}

// The entry date MMDD of a :61: line, in the year nearest to the value date
// (an entry of 30 December for a value of 2 January is of the year before).
CalendarDay entryDate(const std::string& s, size_t at, const CalendarDay& value, const Field& f) {
  const int month = twoDigits(s, at, f, "kein Buchungsdatum MMTT"),
            day = twoDigits(s, at + 2, f, "kein Buchungsdatum MMTT");
  int year = value.year;
  if (month - value.month > 6) --year;
  if (value.month - month > 6) ++year;
  const CalendarDay d{year, month, day};
  if (!d.valid())
    throw errorAt(f, "das Buchungsdatum " + quotedField(s.substr(at, 4)) + " ist kein Tag");
  return d;
}

// The amount with a decimal comma that starts at `at`; `at` moves past it.
int64_t commaAmount(const std::string& s, size_t& at, const Field& f) {
  size_t end = at;
  while (end < s.size() && (isDigit(s[end]) || s[end] == ',')) ++end;
  auto amount = parseStatementAmount(s.substr(at, end - at), ',');
  if (!amount) throw errorAt(f, "kein Betrag bei " + quotedField(s.substr(at, 15)));
  at = end;
  return *amount;
}

// :60F:/:62F: C|D YYMMDD CCY amount
ClosingBalance balance(const Field& f, std::string& currency) {
  const std::string& v = f.value;
  if (v.size() < 11 || (v[0] != 'C' && v[0] != 'D')) throw errorAt(f, "kein Saldo");
  ClosingBalance b;
  b.date = shortDate(v, 1, f);
  currency = v.substr(7, 3);
  size_t at = 10;
  const int64_t amount = commaAmount(v, at, f);
  b.amount = v[0] == 'D' ? -amount : amount;
  return b;
}

// :61: YYMMDD [MMDD] C|D|RC|RD [funds code] amount ...
StatementLine entry(const Field& f, const std::string& currency) {
  const std::string& v = f.value;
  StatementLine line;
  line.line = f.line;
  line.currency = currency;
  line.date = shortDate(v, 0, f);
  size_t at = 6;
  if (at + 4 <= v.size() && isDigit(v[at])) {
    line.date = entryDate(v, at, line.date, f);
    at += 4;
  }
  bool debit;
  if (v.compare(at, 2, "RC") == 0 || v.compare(at, 2, "RD") == 0) {
    debit = v[at + 1] == 'C';  // the reversal of a credit is a debit
    at += 2;
  } else if (at < v.size() && (v[at] == 'C' || v[at] == 'D')) {
    debit = v[at] == 'D';
    at += 1;
  } else {
    throw errorAt(f, "kein Kennzeichen C oder D");
  }
  if (at < v.size() && std::isalpha(static_cast<unsigned char>(v[at]))) ++at;  // funds code
  const int64_t amount = commaAmount(v, at, f);
  line.amount = debit ? -amount : amount;
  return line;
}

// The statements of a file, read field by field; one starts at each :20:.
class StatementsReader {
 public:
  // `room`: for the lines of the whole file, which the first statement
  // takes at once.
  explicit StatementsReader(size_t room) : room_(room) {}

  void operator()(const Field& f) {
    if (f.tag == "20" || out_.empty()) {
      out_.emplace_back().lines.reserve(out_.size() == 1 ? room_ : 0);
      opened_ = false;
    }
    Statement& s = out_.back();
    const bool entryDetails = afterEntry_;
    afterEntry_ = false;
    if (f.tag == "25") {
      s.account = normalAccount(f.value);
    } else if (f.tag == "60F" || f.tag == "60M") {
      s.opening = balance(f, currency_);
      if (s.currency.empty()) s.currency = currency_;
      opened_ = true;
    } else if (f.tag == "61") {
      if (!opened_) throw errorAt(f, "eine Buchung vor dem Anfangssaldo :60F:");
      s.lines.push_back(entry(f, currency_));
      afterEntry_ = true;
    } else if (f.tag == "86" && entryDetails) {
      readMt940Details(f.value, s.lines.back());
    } else if (f.tag == "62F" || f.tag == "62M") {
      std::string ccy;
      s.closing = balance(f, ccy);
    }
  }

  std::vector<Statement>& statements() { return out_; }

 private:
  size_t room_;
  std::vector<Statement> out_;
  std::string currency_;
  bool opened_ = false, afterEntry_ = false;
};

}  // namespace

Statement readMt940(const std::string& utf8, const std::string& account) {
  // Whether the text is a statement at all, before any field is read.
  int firstField = 0;
  bool started = false;
  size_t entries = 0;
  forEachLine(utf8, [&](std::string_view line, int number) {
    const std::string tag = tagOf(line);
    if (!tag.empty() && firstField == 0) firstField = number;
    started = started || tag == "20";
    entries += tag == "61";
  });
  if (firstField == 0) throw StatementError("kein Anfangssaldo :60F: — kein MT940-Auszug");
  if (!started)
    throw StatementError("Zeile " + std::to_string(firstField) +
                         ": ein MT940-Auszug ohne seinen Anfang :20: (ein Teil davon?)");
  StatementsReader reader(roomForLines(entries, utf8.size()));
  forEachField(utf8, [&](const Field& f) { reader(f); });
  std::vector<Statement>& statements = reader.statements();
  if (std::none_of(statements.begin(), statements.end(),
                   [](const Statement& s) { return s.opening.has_value(); }))
    throw StatementError("kein Anfangssaldo :60F: — kein MT940-Auszug");
  return joinedStatements(std::move(statements), account);
}

}  // namespace ksd
