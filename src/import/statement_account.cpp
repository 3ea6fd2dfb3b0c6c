/*
 * Decides which account an imported file is read for and reduces its content to that account.
 * normalAccount brings spellings to one form, for accountIn's search of a record's fields and for
 * the user's wish in chosenAccount. That choice then serves two shapes of input: keepAccountLines
 * filters one statement whose lines have accounts of their own, and joinedStatements merges whole
 * statements of one account. Accounts passed in should already be in the normal form, as only the
 * wish is normalised before comparing.
 */
#include "import/statement_account.hpp"

#include <algorithm>
#include <cctype>

namespace ksd {
namespace {

// Checks the form only, without computing the check digits. Expects normalAccount's form: a blank
// or a lower-case country code makes it fail.
bool isIban(const std::string& s) {
  if (s.size() < 15 || s.size() > 34) return false;
  if (!std::isupper(static_cast<unsigned char>(s[0])) ||
      !std::isupper(static_cast<unsigned char>(s[1])) ||
      !std::isdigit(static_cast<unsigned char>(s[2])) ||
      !std::isdigit(static_cast<unsigned char>(s[3])))
    return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::string withoutLeadingZeros(const std::string& s) {
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// True when `wanted` names the account: all of it, or the number it ends
// with (an IBAN pads the account number with zeros in front).
bool names(const std::string& wanted, const std::string& account) {
  if (wanted == account) return true;
  const std::string number = withoutLeadingZeros(wanted);
  // Fewer than four characters are too little to match by ending, so "0012" is accepted only by
  // the exact comparison above.
  if (number.size() < 4) return false;
  std::string digits = account;
  while (!digits.empty() && std::isalpha(static_cast<unsigned char>(digits.back())))
    digits.pop_back();  // a currency after the number ("…/1234567890EUR")
  // The ending must be a whole number apart from zeros in front: for an account ending in 0051234,
  // "51234" matches after the 0, but "1234" is refused after the 5. Comparing the sizes first
  // keeps the index from going below zero.
  return digits.ends_with(number) &&
         (digits.size() == number.size() ||
          !std::isdigit(static_cast<unsigned char>(digits[digits.size() - number.size() - 1])) ||
          digits[digits.size() - number.size() - 1] == '0');
}

}  // namespace

std::string normalAccount(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t')
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string accountIn(const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string first = fields[i].substr(0, fields[i].find('/'));
    const std::string candidate = normalAccount(first);
    if (isIban(candidate)) return candidate;
    std::string label = normalAccount(fields[i]);
    // The label must fill its field, colon included. If the part of the next field before any
    // slash is not all digits, the search simply goes on.
    if ((label == "KONTO:" || label == "KONTONUMMER:") && i + 1 < fields.size()) {
      const std::string number = normalAccount(fields[i + 1].substr(0, fields[i + 1].find('/')));
      if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
          }))
        return number;
    }
  }
  return {};
}

std::string chosenAccount(const std::vector<std::string>& accounts, const std::string& wanted) {
  if (accounts.empty()) return {};
  // A lone account is taken unchecked only without a wish; with one it must still match, or the
  // file is refused.
  if (accounts.size() == 1 && wanted.empty()) return accounts.front();
  const std::string w = normalAccount(wanted);
  std::vector<std::string> named;
  for (const std::string& a : accounts)
    if (!w.empty() && names(w, a)) named.push_back(a);
  if (named.size() == 1) return named.front();
  std::string list;
  for (const std::string& a : accounts) list += (list.empty() ? "" : ", ") + quotedField(a);
  if (w.empty())
    throw StatementError("die Datei enthält Auszüge von " + std::to_string(accounts.size()) +
                         " Konten (" + list + "); --statement-account wählt eines");
  throw StatementError("--statement-account " + quotedField(wanted) + " nennt " +
                       (named.empty() ? "keines" : "mehr als eines") + " der Konten der Datei (" +
                       list + ")");
}

void keepAccountLines(Statement& s, const std::vector<std::string>& accounts,
                      const std::string& wanted) {
  std::vector<std::string> distinct;
  for (const std::string& a : accounts)
    if (!a.empty() && std::find(distinct.begin(), distinct.end(), a) == distinct.end())
      distinct.push_back(a);
  // No line names an account, so the statement stays unchanged, whatever `wanted` says.
  if (distinct.empty()) return;
  const std::string chosen = chosenAccount(distinct, wanted);
  std::vector<StatementLine> kept;
  for (size_t i = 0; i < s.lines.size(); ++i)
    if (i >= accounts.size() || accounts[i] == chosen || accounts[i].empty())
      kept.push_back(std::move(s.lines[i]));
  s.lines = std::move(kept);
  s.account = chosen;
}

Statement joinedStatements(std::vector<Statement> parts, const std::string& wanted) {
  std::vector<std::string> accounts;
  for (const Statement& p : parts)
    if (std::find(accounts.begin(), accounts.end(), p.account) == accounts.end())
      accounts.push_back(p.account);
  const std::string chosen = chosenAccount(accounts, wanted);
  Statement out;
  out.account = chosen;
  for (Statement& p : parts) {
    if (p.account != chosen) continue;
    if (out.currency.empty()) out.currency = p.currency;
    if (!out.opening) out.opening = p.opening;
    // The latest closing balance stays in `closing` and the one before it moves to the list: 100,
    // 150 and 120 end as closing 120 with earlier closings 100 and 150.
    if (p.closing) {
      if (out.closing) out.earlierClosings.push_back(*out.closing);
      out.closing = p.closing;
    }
    if (out.lines.empty())
      out.lines = std::move(p.lines);
    else
      for (StatementLine& l : p.lines) out.lines.push_back(std::move(l));
  }
  return out;
}

}  // namespace ksd
