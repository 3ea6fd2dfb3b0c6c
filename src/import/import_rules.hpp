#pragma once
#include <string>
#include <vector>

namespace ksd {

// One line of the rules file: "text = K [booking text]". A statement line
// whose counterparty or purpose contains the text (any case) gets the key K
// and, when given, the booking text instead of the built one.
struct ImportRule {
  std::string needle;  // code page 437, upper case
  char key = '-';
  std::string text;  // code page 437, empty to keep the built text
};

// The rules of a file's UTF-8 text; '#' starts a comment. Throws
// std::invalid_argument naming the line when a line is no rule.
std::vector<ImportRule> parseImportRules(const std::string& utf8);

// The first rule whose text the counterparty or purpose (code page 437,
// upper case) contains.
const ImportRule* findRule(const std::vector<ImportRule>& rules, const std::string& counterparty,
                           const std::string& purpose);

}  // namespace ksd
