#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/budgets.hpp"
#include "platform/dos_files.hpp"
#include "store/password_coding.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// The budgets of an account file live beside it as NAME.BUD: one line per
// budgeted key, its letter ("-" for bookings without one), a blank and the
// monthly amount with the file's decimals ("L 400.00", or "L 400" in a file
// of whole units), CR LF. A file without budgets needs no budget file.
//
// The bytes of the file are made and read here and nowhere else, so that
// whatever protects the account file can protect these bytes too.
std::string formatBudgetFile(const Budgets& budgets, int amountScale);
// nullopt for anything but such lines: an unknown key, a key twice, a
// missing or negative amount, other decimals than the file's.
std::optional<Budgets> parseBudgetFile(std::string_view bytes, int amountScale);

std::string budgetFilePath(const std::string& dataDirectory, const std::string& name);

// The budgets of NAME: none when there is no budget file; an unreadable or
// damaged one gives none and says so (the file stays as it is). Beside a
// strong file it is sealed with the file's key, beside a coded file coded
// with the file's key.
BudgetBook loadBudgetFile(DosFiles& files, const std::string& dataDirectory,
                          const std::string& name, int amountScale,
                          const StrongKey* strongKey = nullptr,
                          const CodingKey* codingKey = nullptr);

// Writes NAME.BUD in one piece (temporary file, synced, renamed into place);
// the version it replaces is kept as backup/NAME-YYYYMMDD-HHMMSS.BUD, the
// last 20. The caller holds the file's lock. Errors are raised (RunError).
// With a strong key it is sealed (SealedKind::Budget), with a coding key coded.
void saveBudgetFile(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                    const Budgets& budgets, int amountScale, const StrongKey* strongKey = nullptr,
                    const CodingKey* codingKey = nullptr);

// The coded form of the budget lines beside a coded file: a first line
// that names the form, the key's check number, then the lines coded with
// the file's key as one run, in hexadecimal (coded bytes may be line ends).
std::string codeBudgetText(const CodingKey& key, std::string_view text);
// nullopt for another form, another key or damage.
std::optional<std::string> decodeBudgetText(const CodingKey& key, std::string_view bytes);
bool isCodedBudgetText(std::string_view bytes);

}  // namespace ksd
