/*
 * Turns MT940 text into a Statement in two passes. fieldsOf first cuts the text into tagged
 * fields, each with the number of the line its tag stood on, and readMt940 then walks them in file
 * order. That order carries meaning: an opening balance supplies the currency for the :61:
 * bookings after it, and a :86: field adds its details to the booking pushed last. A malformed
 * field ends the whole read with an exception from errorAt, so no partial statement is returned.
 */
#include "import/mt940_reader.hpp"

#include "model/integer_text.hpp"

#include <cctype>
#include <sstream>

namespace ksd {
namespace {

struct Field {
  std::string tag;  // "61", "86", ...
  std::string value;
  int line = 0;
};

// Fields start with ":tag:"; other lines continue the field above.
std::vector<Field> fieldsOf(const std::string& text) {
  std::vector<Field> fields;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line[0] == ':') {
      size_t end = line.find(':', 1);
      if (end != std::string::npos) {
        fields.push_back({line.substr(1, end - 1), line.substr(end + 1), number});
        continue;
      }
    }
    // Block headers in braces, the lone "-", blank lines and text ahead of the first tag are
    // dropped. The fields.empty() test also keeps back() below from running on an empty vector.
    if (line == "-" || line.empty() || line[0] == '{' || fields.empty()) continue;
    // Wrapped :86: lines are joined with nothing between them, so "?20Inv" and "oice" read
    // "Invoice"; other fields keep the break as a newline.
    fields.back().value += (fields.back().tag == "86" ? "" : "\n") + line;
  }
  return fields;
}

StatementError errorAt(const Field& f, const std::string& what) {
  return StatementError("line " + std::to_string(f.line) + " (:" + f.tag + ":): " + what);
}

CalendarDay shortDate(const std::string& s, size_t at, const Field& f) {
  auto number = [&](size_t i) {
    if (i + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[i])) ||
        !std::isdigit(static_cast<unsigned char>(s[i + 1])))
      throw errorAt(f, "no date YYMMDD");
    return (s[i] - '0') * 10 + (s[i + 1] - '0');
  };
  // Two-digit years count from 2000: "240131" becomes 31 January 2024.
  CalendarDay d{2000 + number(at), number(at + 2), number(at + 4)};
  if (!d.valid()) throw errorAt(f, "the date '" + s.substr(at, 6) + "' is no day");
  return d;
}

// The amount with a decimal comma that starts at `at`; `at` moves past it.
int64_t commaAmount(const std::string& s, size_t& at, const Field& f) {
  size_t end = at;
  while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == ','))
    ++end;
  // The run holds digits and commas only, so "1234,56" gives 123456000 units; an empty run or a
  // second comma yields no amount and throws.
  auto amount = parseStatementAmount(s.substr(at, end - at), ',');
  if (!amount) throw errorAt(f, "no amount at '" + s.substr(at, 15) + "'");
  at = end;
  return *amount;
}

// :60F:/:62F: C|D YYMMDD CCY amount
int64_t balance(const Field& f, CalendarDay& date, std::string& currency) {
  const std::string& v = f.value;
  // One mark, six date digits, three currency characters and at least one for the amount make 11,
  // so the offsets 1, 7 and 10 below stay inside the text.
  if (v.size() < 11 || (v[0] != 'C' && v[0] != 'D')) throw errorAt(f, "no balance");
  date = shortDate(v, 1, f);
  currency = v.substr(7, 3);
  size_t at = 10;
  int64_t amount = commaAmount(v, at, f);
  return v[0] == 'D' ? -amount : amount;
}

// :61: YYMMDD [MMDD] C|D|RC|RD [funds code] amount ...
StatementLine entry(const Field& f, const std::string& currency) {
  const std::string& v = f.value;
  StatementLine line;
  line.where = "line " + std::to_string(f.line);
  line.currency = currency;
  line.date = shortDate(v, 0, f);
  size_t at = 6;
  // A digit here is taken as the start of the optional MMDD, which is skipped unread; the booking
  // keeps the first date.
  if (at + 4 <= v.size() && std::isdigit(static_cast<unsigned char>(v[at]))) at += 4;
  bool debit;
  // shortDate has proved six characters and the skip above checks its length, so `at` is at most
  // v.size() and compare cannot throw out_of_range.
  if (v.compare(at, 2, "RC") == 0 || v.compare(at, 2, "RD") == 0) {
    debit = v[at + 1] == 'C';  // the reversal of a credit is a debit
    at += 2;
  } else if (at < v.size() && (v[at] == 'C' || v[at] == 'D')) {
    debit = v[at] == 'D';
    at += 1;
  } else {
    throw errorAt(f, "no C or D mark");
  }
  if (at < v.size() && std::isalpha(static_cast<unsigned char>(v[at]))) ++at;  // funds code
  const int64_t amount = commaAmount(v, at, f);
  line.amount = debit ? -amount : amount;
  return line;
}

// :86: in the German structure: a business code, then ?NN subfields.
void details(const std::string& v, StatementLine& line) {
  if (v.size() < 4 || v[3] != '?') {
    line.purpose = v;  // unstructured
    return;
  }
  std::string name;
  for (size_t at = v.find('?'); at != std::string::npos;) {
    size_t next = v.find('?', at + 1);
    std::string sub =
        v.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    at = next;
    if (sub.size() < 2) continue;
    // A code that does not parse becomes 0, which lies in none of the ranges below, so that
    // subfield is dropped.
    const int code = parseInteger(sub.substr(0, 2),
                                  {.leadingSpace = true, .plusSign = true, .trailingText = true})
                         .value_or(0);
    const std::string value = sub.substr(2);
    if (code >= 20 && code <= 29) line.purpose += value;
    // Codes 60 to 63 extend the purpose too, joined without a blank in the order they appear.
    if (code >= 60 && code <= 63) line.purpose += value;
    if (code == 32 || code == 33) name += value;
  }
  line.counterparty = name;
}

}  // namespace

Statement readMt940(const std::string& utf8) {
  Statement out;
  std::string currency;
  bool opened = false;
  for (const Field& f : fieldsOf(utf8)) {
    if (f.tag == "60F" || f.tag == "60M") {
      CalendarDay ignored;
      balance(f, ignored, currency);
      // The statement keeps the first currency, while `currency` follows each later opening
      // balance for the bookings behind it.
      if (out.currency.empty()) out.currency = currency;
      opened = true;
    } else if (f.tag == "61") {
      if (!opened) throw errorAt(f, "a booking before the opening balance :60F:");
      out.lines.push_back(entry(f, currency));
    } else if (f.tag == "86" && !out.lines.empty()) {
      details(f.value, out.lines.back());
    } else if (f.tag == "62F" || f.tag == "62M") {
      ClosingBalance closing;
      std::string ccy;
      // Each closing balance replaces the one before; ccy is only there to receive what balance
      // reads.
      closing.amount = balance(f, closing.date, ccy);
      out.closing = closing;
    }
  }
  if (!opened) throw StatementError("no opening balance :60F: — not an MT940 statement");
  return out;
}

}  // namespace ksd
