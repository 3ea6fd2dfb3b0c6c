/*
 * Reads the rules file into text rules and account rules, and answers the questions put to them.
 * parseImportRules takes the file line by line, cuts comments, splits at the first '=' and throws
 * at the first line that fits no form. findRule searches for the needles just as they were stored,
 * so its texts must come in CP437 capitals too. sameBankAccount compares names by bankAccountKey
 * and, where the spelling differs, by their parts.
 */
#include "import/import_rules.hpp"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "import/import_text.hpp"
#include "import/statement_encoding.hpp"
#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"

namespace ksd {
namespace {

std::invalid_argument notARule(int number) {
  return std::invalid_argument("Zeile " + std::to_string(number) +
                               " ist keine Regel 'Text = K [Buchungstext]', "
                               "'Text = #N [Buchungstext]' oder 'konto IBAN = N'");
}

// `word` must be in small letters. A space has to follow it, so "Kontor = A" is not taken for a
// konto line.
bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() <= word.size() || text[word.size()] != ' ') return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

std::optional<int> accountNumber(std::string_view text) {
  const std::optional<int> n = parseInteger(text);
  if (!n || *n < 1 || *n > 99) return std::nullopt;
  return n;
}

// The '#' that starts the comment of a line: the first one, except a "#N"
// right after the '='.
size_t commentStart(const std::string& line) {
  // In "Miete = #3 Haus # Notiz" the first '#' belongs to the value and the second starts the
  // comment. Without a digit after it, as in "Miete = # Notiz", the first one does. With no
  // comment the result is npos, which makes the caller's substr keep the whole line.
  const size_t eq = line.find('=');
  const size_t hash = line.find('#');
  if (eq == std::string::npos || hash < eq) return hash;
  const size_t value = line.find_first_not_of(' ', eq + 1);
  if (value == std::string::npos || line[value] != '#' || value + 1 >= line.size() ||
      !std::isdigit(static_cast<unsigned char>(line[value + 1])))
    return hash;
  return line.find('#', value + 1);
}

// The parts of a bank account name: a German IBAN's bank code and number,
// or the two sides of "code/number", or the number alone; leading zeros of
// the number dropped.
struct BankAccountParts {
  std::string code, number;
};

BankAccountParts partsOf(const std::string& key) {
  auto digitsOnly = [](std::string_view s) {
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
  };
  auto noZeros = [](std::string s) {
    // A number of zeros alone becomes empty, which sameBankAccount never matches by parts.
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    return s;
  };
  // After "DE" come two check digits, which are passed over, then 8 digits of bank code and 10 of
  // account number.
  if (key.size() == 22 && key.starts_with("DE") && digitsOnly(key.substr(2)))
    return {key.substr(4, 8), noZeros(key.substr(12))};
  const size_t slash = key.find('/');
  if (slash != std::string::npos && digitsOnly(key.substr(0, slash)) &&
      digitsOnly(key.substr(slash + 1)))
    return {key.substr(0, slash), noZeros(key.substr(slash + 1))};
  if (digitsOnly(key)) return {"", noZeros(key)};
  // Other names have no parts and match only as a whole.
  return {};
}

}  // namespace

ImportRules parseImportRules(std::string_view bytes) {
  ImportRules out;
  std::istringstream in(statementToUtf8(std::string(bytes)));
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // getline cuts at '\n' only, so lines ending in "\r\n" still carry the '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    line = std::string(trimBlanks(line.substr(0, commentStart(line)), " \t"));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) throw notARule(number);
    const std::string needle(trimBlanks(line.substr(0, eq), " \t"));
    const std::string rest(trimBlanks(line.substr(eq + 1), " \t"));
    if (needle.empty() || rest.empty()) throw notARule(number);

    // When the right side is no number from 1 to 99, the line goes on as a text rule: "Konto Miete
    // = A" looks for "KONTO MIETE".
    if (startsWithWord(needle, "konto")) {
      if (const std::optional<int> n = accountNumber(rest)) {
        out.accounts.push_back({bankAccountKey(needle.substr(6)), *n});
        continue;
      }
    }
    ImportRule rule{cp437Upper(toCp437(needle)), '-', {}, 0};
    // The place of the blank before the booking text. In "#12 Haus" it is 3, so the number is the
    // 2 characters from place 1; without a blank it is npos and the rest is all number.
    size_t textAt = 1;
    if (rest[0] == '#') {
      textAt = rest.find(' ');
      const std::optional<int> n = accountNumber(rest.substr(1, textAt - 1));
      if (!n) throw notARule(number);
      rule.transferTo = *n;
    } else {
      // The key is one letter or '-' and must stand alone: "AB" is no rule.
      rule.key = cp437Upper(rest[0]);
      if (!((rule.key >= 'A' && rule.key <= 'Z') || rule.key == '-') ||
          (rest.size() > 1 && rest[1] != ' '))
        throw notARule(number);
    }
    if (textAt != std::string::npos && textAt + 1 < rest.size())
      rule.text = bookingTextOf(rest.substr(textAt + 1));
    out.rules.push_back(std::move(rule));
  }
  return out;
}

const ImportRule* findRule(const std::vector<ImportRule>& rules, const std::string& counterparty,
                           const std::string& purpose) {
  // The first hit wins, so the order in the file decides and a narrow rule belongs before a broad
  // one. The pointer leads into `rules` and is good only while that vector is unchanged.
  for (const ImportRule& r : rules)
    if (counterparty.find(r.needle) != std::string::npos ||
        purpose.find(r.needle) != std::string::npos)
      return &r;
  return nullptr;
}

std::string bankAccountKey(std::string_view text) {
  std::string key;
  for (char c : text)
    if (c != ' ' && c != '\t')
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

bool sameBankAccount(std::string_view a, std::string_view b) {
  const std::string ka = bankAccountKey(a), kb = bankAccountKey(b);
  // Two empty names are not the same account.
  if (ka.empty() || kb.empty()) return false;
  if (ka == kb) return true;
  const BankAccountParts pa = partsOf(ka), pb = partsOf(kb);
  if (pa.number.empty() || pa.number != pb.number) return false;
  // A side without a bank code matches on the number alone: "123456" fits "10020030/0000123456".
  // When both have one, the codes must agree.
  return pa.code.empty() || pb.code.empty() || pa.code == pb.code;
}

}  // namespace ksd
