/*
 * Reads profiles that say which column of a bank's file holds which field, written as lines of
 * 'field = column'. A table pairs each key with a member of the profile, so one loop can fill them
 * all. Unknown keys and incomplete profiles end in std::invalid_argument. The shipped profiles
 * pass through the same parser and are kept after the first request.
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
  // Without a '#' find returns npos and the whole line is kept. A column name cannot contain '#',
  // since everything after it is dropped.
  line = line.substr(0, line.find('#'));
  // getline removes only the line feed, so a text with CR LF line ends still has the CR here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return std::string(trimBlanks(line));
}

}  // namespace

// Lists the columns the profile names, in a fixed order; fields left unset are skipped.
std::vector<std::string> BankProfile::requiredColumns() const {
  std::vector<std::string> out;
  for (const std::string* c :
       {&date, &amount, &debit, &credit, &counterparty, &purpose, &currency, &payee, &payer})
    if (!c->empty()) out.push_back(*c);
  return out;
}

BankProfile parseBankProfile(const std::string& name, const std::string& text) {
  BankProfile p;
  p.name = name;
  std::pair<const char*, std::string*> fields[] = {{"date", &p.date},
                                                   {"amount", &p.amount},
                                                   {"debit", &p.debit},
                                                   {"credit", &p.credit},
                                                   {"counterparty", &p.counterparty},
                                                   {"purpose", &p.purpose},
                                                   {"currency", &p.currency},
                                                   {"payee", &p.payee},
                                                   {"payer", &p.payer}};
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so that the number in the error is the line's place in
    // the text.
    ++number;
    line = cleaned(line);
    if (line.empty()) continue;
    size_t eq = line.find('=');
    // A line without '=' gets an empty key, which matches no field and throws below; eq + 1 is
    // therefore used only when '=' was found. The first '=' splits the line, so "purpose = a=b"
    // gives the column "a=b". If a field occurs twice, the later line wins.
    std::string key(eq == std::string::npos ? "" : trimBlanks(line.substr(0, eq)));
    std::string* target = nullptr;
    for (auto& [k, v] : fields)
      if (key == k) target = v;
    if (!target)
      throw std::invalid_argument("line " + std::to_string(number) +
                                  " is no 'field = column' (fields: date, amount, "
                                  "debit, credit, counterparty, purpose, currency, payee, payer)");
    *target = trimBlanks(std::string_view(line).substr(eq + 1));
  }
  // Either the amount column or both debit and credit must be there; debit alone is refused. A
  // field given with nothing after '=' counts as unset.
  if (p.date.empty() || (p.amount.empty() && (p.debit.empty() || p.credit.empty())))
    throw std::invalid_argument(
        "a profile names the date and the amount (or debit and credit) columns");
  return p;
}

const std::vector<BankProfile>& shippedBankProfiles() {
  // Parsed at the first call, after which callers share the same vector. Should a profile throw,
  // the static stays uninitialised and the next call parses again.
  static const std::vector<BankProfile> profiles = [] {
    std::vector<BankProfile> out;
    for (const auto& [name, text] : kShippedProfiles)
      out.push_back(parseBankProfile(std::string(name), std::string(text)));
    return out;
  }();
  return profiles;
}

}  // namespace ksd
