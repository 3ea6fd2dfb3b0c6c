#include "import/statement_file.hpp"

#include "import/camt_reader.hpp"
#include "import/csv_reader.hpp"
#include "import/mt940_reader.hpp"
#include "import/statement_encoding.hpp"
#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// An MT940 field starts a line: ":20:", ":61:", ":60F:".
bool startsMt940Field(std::string_view line) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (line.size() < 4 || line[0] != ':' || !digit(line[1]) || !digit(line[2])) return false;
  return line[3] == ':' || (line.size() > 4 && line[3] >= 'A' && line[3] <= 'Z' && line[4] == ':');
}

StatementFormat recognise(const std::string& text) {
  if (withoutLeadingBlanks(text, " \t\r\n").starts_with('<')) return StatementFormat::Camt;
  constexpr size_t kHead = 4000;
  const std::string_view head = std::string_view(text).substr(0, kHead);
  for (size_t start = 0; start < head.size();) {
    size_t end = head.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    if (startsMt940Field(head.substr(start, end - start))) return StatementFormat::Mt940;
    start = end + 1;
  }
  return StatementFormat::Csv;
}

// The text as it may be shown: no control characters, no runs of blanks,
// none at the end; in place, as a statement holds many.
void clean(std::string& text) {
  const std::string shown = withoutControls(text);
  size_t kept = 0;
  for (char c : shown)
    if (c != ' ' || (kept > 0 && text[kept - 1] != ' ')) text[kept++] = c;
  if (kept > 0 && text[kept - 1] == ' ') --kept;
  text.resize(kept);
}

// A statement's texts as they may be shown; a text that is no UTF-8 (a
// character reference to half a UTF-16 pair) refuses the statement.
void makeSafe(Statement& s) {
  auto checked = [](std::string& text, auto where) {
    if (!isValidUtf8(text)) throw StatementError(where() + ": ein Text ist kein gültiges UTF-8");
    clean(text);
  };
  checked(s.currency, [] { return std::string("die Währung"); });
  checked(s.account, [] { return std::string("das Konto"); });
  for (StatementLine& l : s.lines) {
    const auto where = [&] { return whereOf(l); };
    checked(l.counterparty, where);
    checked(l.purpose, where);
    checked(l.currency, where);
  }
}

}  // namespace

Statement readStatement(std::string bytes, StatementFormat format,
                        const std::vector<BankProfile>& profiles, std::string& note,
                        const StatementOptions& options) {
  const std::string text = statementToUtf8(std::move(bytes));
  if (format == StatementFormat::Auto) format = recognise(text);
  Statement s;
  switch (format) {
    case StatementFormat::Camt:
      note = "CAMT";
      s = readCamt(text, options.account);
      break;
    case StatementFormat::Mt940:
      note = "MT940";
      s = readMt940(text, options.account);
      break;
    default: {
      std::string profile;
      s = readBankCsv(text, profiles, profile, options);
      note = "CSV, Profil " + profile;
    }
  }
  makeSafe(s);
  return s;
}

}  // namespace ksd
