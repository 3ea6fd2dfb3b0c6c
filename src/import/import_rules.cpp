/*
 * Reads the rules file and finds the rule for a statement line. parseImportRules brings each
 * search text into upper-case code page 437, the form in which planImport passes the counterparty
 * and purpose, so findRule can compare plain bytes.
 */
#include "import/import_rules.hpp"

#include <sstream>
#include <stdexcept>

#include "import/import_text.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"

namespace ksd {

std::vector<ImportRule> parseImportRules(const std::string& utf8) {
  std::vector<ImportRule> rules;
  std::istringstream in(utf8);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The comment goes before the line is split, so neither the search text nor the booking text
    // can hold a '#'.
    line = std::string(trimBlanks(line.substr(0, line.find('#'))));
    if (line.empty()) continue;
    size_t eq = line.find('=');
    // Only the first '=' splits. Without one both parts stay empty, and the test below refuses the
    // line.
    std::string needle(eq == std::string::npos ? "" : trimBlanks(line.substr(0, eq)));
    std::string rest(eq == std::string::npos ? "" : trimBlanks(line.substr(eq + 1)));
    char key = rest.empty() ? '\0' : cp437Upper(rest[0]);
    if (needle.empty() || !((key >= 'A' && key <= 'Z') || key == '-') ||
        (rest.size() > 1 && rest[1] != ' '))
      throw std::invalid_argument("line " + std::to_string(number) +
                                  " is no rule 'text = K [booking text]'");
    // "rent = b Monthly rent" gives the needle RENT, the key B and, from the third character of
    // the rest, the text "Monthly rent".
    rules.push_back({cp437Upper(toCp437(needle)), key,
                     rest.size() > 1 ? bookingTextOf(rest.substr(2)) : std::string()});
  }
  return rules;
}

const ImportRule* findRule(const std::vector<ImportRule>& rules, const std::string& counterparty,
                           const std::string& purpose) {
  // The order of the file decides, so a particular rule must stand before a general one. An empty
  // needle would match every line; the parser refuses it.
  for (const ImportRule& r : rules)
    if (counterparty.find(r.needle) != std::string::npos ||
        purpose.find(r.needle) != std::string::npos)
      return &r;
  return nullptr;
}

}  // namespace ksd
