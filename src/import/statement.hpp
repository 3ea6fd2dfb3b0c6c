#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar_day.hpp"

namespace ksd {

// Statement amounts are exact: units of 1/kStatementScale (five decimals, the
// most an ISO 20022 amount carries), positive for a credit.
inline constexpr int64_t kStatementScale = 100000;

struct StatementLine {
  CalendarDay date;  // the booking date
  int64_t amount = 0;
  std::string currency;      // empty where the format names none per line
  std::string counterparty;  // UTF-8
  std::string purpose;       // UTF-8
  int line = 0;              // of the file, where the line or entry starts
  int entry = 0;             // of a CAMT entry: its number; 0 in line formats
  bool pending = false;      // not yet booked by the bank
};

// Room for the lines a reader has counted in a text, made at once so that a
// long list is never moved to grow: at most one line for every 64 bytes
// (a bank's line is longer), so that a text of empty lines asks for no
// room it cannot fill.
size_t roomForLines(size_t counted, size_t textBytes);

// Where a statement line is, for messages: "Zeile 12", "Ntry 3 (Zeile 40)".
std::string whereOf(const StatementLine& line);

struct ClosingBalance {
  CalendarDay date;
  int64_t amount = 0;
};

struct Statement {
  std::string source;    // the file it came from
  std::string currency;  // of the account; empty when the file does not say
  std::vector<StatementLine> lines;
  std::optional<ClosingBalance> closing;  // of the last statement in the file
  std::string account;  // the IBAN or account number the file names; empty when none
  // The balance before the first line, where the file gives it, dated by the
  // statement's first day.
  std::optional<ClosingBalance> opening;
  // A file may hold several statements of one account: the closing balances
  // before the last one, in the file's order.
  std::vector<ClosingBalance> earlierClosings;
  // Lines left out under StatementOptions::skipBadLines, each "line 7: why".
  std::vector<std::string> skippedLines;
};

struct StatementOptions {
  // Leave out a line that cannot be read (listing it) instead of refusing
  // the file.
  bool skipBadLines = false;
  // Of a file with statements of several accounts, the one to read (IBAN or
  // account number, blanks ignored); empty: such a file is refused.
  std::string account;
};

// A statement that cannot be read; `what` names the line or element.
struct StatementError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// An exact decimal ("1.234,56" with separator ',' and group mark '.';
// "-650.00" with '.'), a leading sign allowed; nullopt when it is none or has
// more than five decimals.
std::optional<int64_t> parseStatementAmount(std::string_view text, char decimalSeparator,
                                            char groupSeparator = '\0');

// A text from a statement as it may be quoted in a message: control
// characters shown as \xNN, at most 40 characters.
std::string quotedField(std::string_view text);

// The text with each control character replaced by a blank.
std::string withoutControls(std::string_view text);

}  // namespace ksd
