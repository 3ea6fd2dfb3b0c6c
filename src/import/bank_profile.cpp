/*
 * Turns the text of a bank profile, lines of the form "field = value", into a BankProfile that
 * says which CSV columns hold what. Each line is cleaned, split at its first equals sign and
 * matched against tables that pair a field name with the member it fills. Once all lines are read,
 * the fields are checked against each other. Shipped profiles take the same path as any other
 * text, so they obey the same rules.
 */
#include "import/bank_profile.hpp"

#include <sstream>
#include <stdexcept>
#include <utility>

#include "import/shipped_profiles.hpp"
#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// A profile line without its comment, line end and surrounding blanks.
std::string cleaned(std::string line) {
  // Without a '#', find returns npos and substr keeps the whole line. A '#' starts a comment
  // wherever it stands, so no value can contain one.
  line = line.substr(0, line.find('#'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return std::string(trimBlanks(line));
}

// "S, Soll" -> {"S", "Soll"}
std::vector<std::string> valueList(std::string_view text) {
  // Empty parts are dropped: "S,,Soll," gives only "S" and "Soll". An empty text gives an empty
  // list.
  std::vector<std::string> out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    std::string_view value = trimBlanks(text.substr(0, comma));
    if (!value.empty()) out.emplace_back(value);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return out;
}

// A column may be given by position in brackets, as "[3]", instead of by its heading. Only the
// brackets decide; what stands between them isn't checked here.
bool isColumnNumber(const std::string& column) {
  return column.starts_with('[') && column.ends_with(']');
}

// Shown in the message for an unknown line. It must be kept in step with the tables in
// parseBankProfile, which do the actual matching.
constexpr const char* kFields =
    "date, amount, debit, credit, counterparty, purpose, currency, payee, payer, decimal mark, "
    "mark, debit marks, credit marks, pending, pending values, balance, account, skip rows";

}  // namespace

// Lists the headings that a file must show to fit the profile. Columns given by number have no
// heading to look for and are left out, and so are balance and account, which a profile may name
// without making them a condition.
std::vector<std::string> BankProfile::requiredColumns() const {
  std::vector<std::string> out;
  for (const std::string* c : {&date, &amount, &debit, &credit, &counterparty, &purpose, &currency,
                               &payee, &payer, &mark, &pending})
    if (!c->empty() && !isColumnNumber(*c)) out.push_back(*c);
  return out;
}

// Throws std::invalid_argument on the first line it can't use, or when the finished profile lacks
// something. Field names must match exactly, including case. A field given twice keeps its last
// value, and a repeated list replaces the earlier one instead of adding to it.
BankProfile parseBankProfile(const std::string& name, const std::string& text) {
  BankProfile p;
  p.name = name;
  std::pair<const char*, std::string*> columns[] = {{"date", &p.date},
                                                    {"amount", &p.amount},
                                                    {"debit", &p.debit},
                                                    {"credit", &p.credit},
                                                    {"counterparty", &p.counterparty},
                                                    {"purpose", &p.purpose},
                                                    {"currency", &p.currency},
                                                    {"payee", &p.payee},
                                                    {"payer", &p.payer},
                                                    {"mark", &p.mark},
                                                    {"pending", &p.pending},
                                                    {"balance", &p.balance},
                                                    {"account", &p.account}};
  std::pair<const char*, std::vector<std::string>*> lists[] = {{"debit marks", &p.debitMarks},
                                                               {"credit marks", &p.creditMarks},
                                                               {"pending values", &p.pendingValues},
                                                               {"skip rows", &p.skipRows}};
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in an editor.
    ++number;
    line = cleaned(line);
    if (line.empty()) continue;
    const std::string where = "Zeile " + std::to_string(number);
    // Only the first '=' separates, so a value may contain more of them. A line without one gets
    // an empty key, matches no field and is refused below.
    const size_t eq = line.find('=');
    const std::string key(eq == std::string::npos ? "" : trimBlanks(line.substr(0, eq)));
    const std::string value(
        eq == std::string::npos ? "" : trimBlanks(std::string_view(line).substr(eq + 1)));
    bool known = false;
    for (auto& [k, target] : columns)
      if (key == k) {
        *target = value;
        known = true;
      }
    for (auto& [k, target] : lists)
      if (key == k) {
        *target = valueList(value);
        known = true;
      }
    if (key == "decimal mark") {
      if (value != "," && value != ".")
        throw std::invalid_argument(where + ": decimal mark ist ',' oder '.'");
      p.decimalMark = value[0];
      known = true;
    }
    if (!known)
      throw std::invalid_argument(where + " ist keine Angabe 'Feld = Wert' (Felder: " + kFields +
                                  ")");
  }
  // Amounts come either from one column or from a debit and credit pair; half a pair isn't enough.
  // An empty value, as in "date =", counts as not given.
  if (p.date.empty() || (p.amount.empty() && (p.debit.empty() || p.credit.empty())))
    throw std::invalid_argument(
        "ein Profil nennt die Spalten date und amount (oder debit und credit)");
  if (!p.mark.empty() && p.amount.empty())
    throw std::invalid_argument("eine Spalte mark gehört zu einer Spalte amount");
  // The reverse is accepted: pending values without a pending column raise no error.
  if (!p.pending.empty() && p.pendingValues.empty())
    throw std::invalid_argument("eine Spalte pending braucht ihre pending values");
  return p;
}

const std::vector<BankProfile>& shippedBankProfiles() {
  // Parsed once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference. If a shipped text fails to parse, the exception leaves the list uninitialised and
  // the next call tries again.
  static const std::vector<BankProfile> profiles = [] {
    std::vector<BankProfile> out;
    for (const auto& [name, text] : kShippedProfiles)
      out.push_back(parseBankProfile(std::string(name), std::string(text)));
    return out;
  }();
  return profiles;
}

}  // namespace ksd
