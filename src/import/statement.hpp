#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// Statement amounts are exact: units of 1/kStatementScale (five decimals, the
// most an ISO 20022 amount carries), positive for a credit.
inline constexpr int64_t kStatementScale = 100000;

struct CalendarDay {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
  bool valid() const;
  auto operator<=>(const CalendarDay&) const = default;
};

struct StatementLine {
  CalendarDay date;  // the booking date
  int64_t amount = 0;
  std::string currency;      // empty where the format names none per line
  std::string counterparty;  // UTF-8
  std::string purpose;       // UTF-8
  std::string where;         // "line 12", "Ntry 3": for messages
  bool pending = false;      // not yet booked by the bank
};

struct ClosingBalance {
  CalendarDay date;
  int64_t amount = 0;
};

struct Statement {
  std::string source;    // the file it came from
  std::string currency;  // of the account; empty when the file does not say
  std::vector<StatementLine> lines;
  std::optional<ClosingBalance> closing;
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

}  // namespace ksd
