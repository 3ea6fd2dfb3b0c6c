#include "app/command_line.hpp"

#include <algorithm>

#include "model/account.hpp"
#include "model/date.hpp"

namespace ksd {

int CommandLine::accountCount(int defaultAccountCount) const {
  // A letter after J is treated like one before A: no row of the slot table
  // exists for more than ten accounts.
  if (accountLetter >= 'A' && accountLetter <= 'J') return accountLetter - 'A' + 1;
  return std::clamp(defaultAccountCount, 1, kMaxAccounts);
}

int CommandLine::openAtOnce() const {
  // Code 96 is the character before 'a', so 'a' gives 1, 'b' gives 2, and '`' or anything below it
  // gives 0.
  int k = static_cast<unsigned char>(openLetter) - 96;
  return k > 0 ? k : 0;
}

std::string CommandLine::text() const {
  std::string d = date;
  // A short date is filled up and a long one cut, which keeps the letters at positions 10 and 11.
  d.resize(8, ' ');
  return std::string(1, preview ? '1' : '0') + d + accountLetter + openLetter + ' ' + dataDirectory;
}

std::optional<CommandLine> parseCommandLine(const std::string& text) {
  // Twelve fixed positions plus a data directory of at least two characters.
  if (text.size() < 14) return std::nullopt;
  CommandLine c;
  c.preview = text[0] == '1';
  c.date = text.substr(1, 8);
  c.accountLetter = text[9];
  c.openLetter = text[10];
  c.dataDirectory = text.substr(12);
  return c;
}

char accountLetterFor(int accountCount) {
  return static_cast<char>('A' + std::clamp(accountCount, 1, kMaxAccounts) - 1);
}

char openLetterFor(int listPosition) {
  return static_cast<char>(96 + std::clamp(listPosition, 0, 26));
}

bool isCalendarDate(const std::string& d) {
  if (d.size() != 8 || d[2] != '.' || d[5] != '.') return false;
  auto digit = [&](size_t i) { return d[i] >= '0' && d[i] <= '9'; };
  auto two = [&](size_t i) { return (d[i] - '0') * 10 + (d[i + 1] - '0'); };
  if (!digit(0) || !digit(1) || !digit(3) || !digit(4) || !digit(6) || !digit(7)) return false;
  return CalendarDay{fullYear(two(6)), two(3), two(0)}.valid();
}

}  // namespace ksd
