#pragma once
#include <string>
#include <vector>

namespace ksd {

// How one bank's CSV export names its columns: a small data file of
// "field = value" lines ('#' starts a comment). The amount stands in one
// signed column, in a debit and a credit column, or unsigned beside a mark
// column (S/H). A column is named by its header or as "[N]" (its number
// from 1, for a column without a header).
struct BankProfile {
  std::string name;  // the file's name without ".profile"
  std::string date, amount, debit, credit, counterparty, purpose, currency;
  // Banks that keep payer and payee apart: the counterparty of a debit is the
  // payee, of a credit the payer.
  std::string payee, payer;
  char decimalMark = ',';  // "decimal mark = ." for amounts like -12.50
  // The column that says debit or credit for an unsigned amount, and the
  // values that mean either.
  std::string mark;
  std::vector<std::string> debitMarks{"S", "Soll"}, creditMarks{"H", "Haben"};
  // The column that says a line is not yet booked, and the values that mean
  // it ("Vorgemerkt").
  std::string pending;
  std::vector<std::string> pendingValues;
  std::string balance;                // the balance after each line ("Saldo nach Buchung")
  std::string account;                // the column naming the account of each line
  std::vector<std::string> skipRows;  // rows holding one of these in a field are no lines

  // The columns a header must hold for the profile to fit it.
  std::vector<std::string> requiredColumns() const;
};

// Reads a profile; throws std::invalid_argument when a line is no
// "field = value", a value is none of its field, or date or amount is
// missing.
BankProfile parseBankProfile(const std::string& name, const std::string& text);

// The profiles shipped with the program, built in.
const std::vector<BankProfile>& shippedBankProfiles();

}  // namespace ksd
