#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/statement.hpp"

namespace ksd {

// A German date d.m.yy, d.m.yyyy or dd.mm.yyyy; an invalid day when the text
// is none.
CalendarDay germanDate(std::string_view text);

// An amount of a CSV export: a sign, digits with the decimal mark (',' or
// '.') and groups of exactly three digits split by the other mark, then
// perhaps a currency ("€", "EUR"): "-1.234,56 €". `currency` receives a
// written currency code ("€" as EUR). nullopt when the text is no such
// amount, so that "-12.50" is never read as -1250 by a decimal comma.
std::optional<int64_t> csvAmount(std::string_view text, char decimalMark, std::string& currency);

}  // namespace ksd
