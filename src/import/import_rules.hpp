#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// One line of the rules file: "text = K [booking text]" or, for a linked
// transfer, "text = #N [booking text]". A statement line whose counterparty
// or purpose contains the text (any case) gets the key K and, when given, the
// booking text instead of the built one; a transfer rule books it as a
// linked transfer with account N, both halves.
struct ImportRule {
  std::string needle;  // code page 437, upper case
  char key = '-';
  std::string text;    // code page 437, empty to keep the built text
  int transferTo = 0;  // account number of the transfer's other half; 0 for none
};

// "konto IBAN-or-number = N": the statements of that bank account belong to
// account N of the file.
struct AccountRule {
  std::string bankAccount;  // upper case, no blanks
  int number = 0;
};

struct ImportRules {
  std::vector<ImportRule> rules;
  std::vector<AccountRule> accounts;
};

// The rules of a rules file's bytes, in UTF-8 or Windows-1252 as a statement
// may be; '#' starts a comment (except the one of "#N"). Throws
// std::invalid_argument naming the line when a line is neither form.
ImportRules parseImportRules(std::string_view bytes);

// The first rule whose text the counterparty or purpose (code page 437,
// upper case, whole) contains.
const ImportRule* findRule(const std::vector<ImportRule>& rules, const std::string& counterparty,
                           const std::string& purpose);

// A bank account as rules and statements are compared: upper case, no blanks.
std::string bankAccountKey(std::string_view text);

// Whether two bank account names mean the same account: equal, or a German
// IBAN and its bank code and account number ("37040044/532013000", or the
// account number alone), leading zeros of the number not counted.
bool sameBankAccount(std::string_view a, std::string_view b);

}  // namespace ksd
