#pragma once
#include <string>
#include <vector>

namespace ksd {

// How one bank's CSV export names its columns: a small data file of
// "field = column header" lines ('#' starts a comment). The amount stands in
// one signed column, or in a debit and a credit column.
struct BankProfile {
  std::string name;  // the file's name without ".profile"
  std::string date, amount, debit, credit, counterparty, purpose, currency;
  // Banks that keep payer and payee apart: the counterparty of a debit is the
  // payee, of a credit the payer.
  std::string payee, payer;

  std::vector<std::string> requiredColumns() const;
};

// Reads a profile; throws std::invalid_argument when a line is no
// "field = header" or date or amount is missing.
BankProfile parseBankProfile(const std::string& name, const std::string& text);

// The profiles shipped with the program, built in.
const std::vector<BankProfile>& shippedBankProfiles();

}  // namespace ksd
