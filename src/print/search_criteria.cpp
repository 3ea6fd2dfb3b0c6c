/*
 * Holds the rules of the booking search: which slots a period covers, how typed criteria are read
 * and which bookings match. A screen starts with openSearchState, changes bounds through
 * readPeriodBound and setPeriod, and puts the prepared criterion into SearchState. One of the
 * three searches then hands its test to collectMatches, which walks the slots from firstPeriodSlot
 * to lastPeriodSlot and refills the result slots, sums, count and page end. The slot range must
 * therefore be found anew with findPeriodSlots when the account or a bound changes.
 */
#include "print/search_criteria.hpp"

#include <algorithm>

#include "model/date.hpp"
#include "model/numeric_value.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// Far beyond any amount a file can hold, far below the 64-bit limit, so
// that magnitudes and comparisons stay exact.
constexpr int64_t kCriterionCeiling = 1000000000000000000;  // 1e18
// Eighteen digits stay below 1e18, so building the number digit by digit cannot overflow; longer
// digit strings take the ceiling instead.
constexpr size_t kCeilingDigits = 18;

// The search's capitals are the program's, but for æ, which the search
// compares as typed.
char searchCapital(char c) {
  return c == '\x91' ? c : cp437Upper(c);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Negates in unsigned arithmetic, so the lowest int64_t gives 2^63 instead of overflowing.
uint64_t magnitude(int64_t v) {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

int decimalPlacesOf(int amountScale) {
  int places = 0;
  for (int s = amountScale; s >= 10 && s % 10 == 0; s /= 10) ++places;
  return places;
}

// The leading number in units of 1/amountScale, computed from its digits so
// that 10.005 is not read through a binary fraction.
int64_t scaledValue(const LeadingNumber& n, int amountScale) {
  if (!n.found) return 0;
  const size_t places = static_cast<size_t>(decimalPlacesOf(amountScale));
  std::string fraction = n.fractionDigits;
  if (fraction.size() < places) fraction.append(places - fraction.size(), '0');
  const std::string digits = n.wholeDigits + fraction.substr(0, places);
  int64_t units = kCriterionCeiling;
  if (digits.size() <= kCeilingDigits) {
    units = 0;
    for (char d : digits) units = units * 10 + (d - '0');
    const std::string_view rest = std::string_view(fraction).substr(places);
    if (!rest.empty()) {
      const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
      // Halves go to the even neighbour. With a scale of 100, 10.005 is 1000 with rest 5 and stays
      // 1000, 10.015 is 1001 with rest 5 and becomes 1002, while 10.0051 lies beyond the half and
      // becomes 1001.
      if (rest[0] > '5' || (rest[0] == '5' && (beyondHalf || units % 2 == 1))) ++units;
    }
    units = std::min(units, kCriterionCeiling);
  }
  // The sign comes last, so -10.015 rounds to the same size as 10.015.
  return n.negative ? -units : units;
}

// Every booking slot of the period in turn; matches are collected and summed.
template <class Match>
void collectMatches(const Account& account, SearchState& state, Match matches) {
  state.resultSlots.clear();
  state.incomeSum = 0;
  state.expenseSum = 0;
  const int last = std::min({state.lastPeriodSlot, account.lastSlot, account.slotLimit() - 1});
  // A firstPeriodSlot of 0 means that no booking is dated on or after the start. A period that
  // falls between slots 7 and 8 of an account in date order has first 8 and last 7, which leaves
  // the loop empty.
  if (state.firstPeriodSlot >= kFirstLedgerSlot) {
    for (int slot = state.firstPeriodSlot; slot <= last; ++slot) {
      const EntrySlot& entry = account.slot(slot);
      if (!matches(entry)) continue;
      state.resultSlots.push_back(slot);
      (entry.amount > 0 ? state.incomeSum : state.expenseSum) += entry.amount;
    }
  }
  state.resultCount = static_cast<int>(state.resultSlots.size());
  state.pageEnd = state.resultCount;
}

}  // namespace

std::string SearchState::criterionLabel() const {
  // Only text and key criteria can be turned round; an amount criterion
  // typed after "HAUS#" must not be shown as "<> 10".
  const bool without = negated && criterionKind != CriterionKind::Amount;
  return (without ? "<> " : "") + criterionText;
}

std::string searchCapitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = searchCapital(c);
  return out;
}

std::string monthAndYear(std::string_view bound) {
  return std::string(bound.size() <= 5 ? bound : bound.substr(bound.size() - 5));
}

SearchState openSearchState(const Account& account, int accountIndex) {
  SearchState state;
  state.searchAccount = accountIndex;
  if (!account.empty()) {
    state.periodStart = account.slot(kFirstLedgerSlot).date;
    state.periodEnd = account.slot(account.lastSlot).date;
  }
  state.periodStartNumber = dateNumber(state.periodStart);
  state.periodEndNumber = dateNumber(state.periodEnd);
  state.firstPeriodSlot = kFirstLedgerSlot;
  state.lastPeriodSlot = account.lastSlot;
  return state;
}

void findPeriodSlots(const Account& account, SearchState& state) {
  state.firstPeriodSlot = 0;
  state.lastPeriodSlot = 0;
  const int last = std::min(account.lastSlot, account.slotLimit() - 1);
  for (int slot = kFirstLedgerSlot; slot <= last; ++slot) {
    const int32_t date = dateNumber(account.slot(slot).date);
    // The first hit is kept while the last one is overwritten by later hits, so one pass finds
    // both. If the bookings all lie before the start, the first slot stays 0.
    if (state.firstPeriodSlot == 0 && date >= state.periodStartNumber) state.firstPeriodSlot = slot;
    if (date <= state.periodEndNumber) state.lastPeriodSlot = slot;
  }
}

std::optional<std::string> readPeriodBound(std::string_view input, std::string_view workingDate) {
  if (input.size() != 5) return std::nullopt;
  std::string bound(input);
  // Any separator will do: 03-24 and 03/24 both become 03.24.
  bound[2] = '.';
  const int month = roundToInt32(numericValue(bound.substr(0, 2)));
  if (month < 1 || month > 12) return std::nullopt;
  // A year that is no number would read as 00, the year 2000.
  if (!isDigit(bound[3]) || !isDigit(bound[4])) return std::nullopt;
  const std::string_view workingYear =
      workingDate.size() >= 2 ? workingDate.substr(workingDate.size() - 2) : workingDate;
  // Just the year is compared: with a working date in March, December of the same year is still
  // accepted.
  if (yearWithCenturyOffset(bound.substr(3)) > yearWithCenturyOffset(workingYear)) {
    return std::nullopt;
  }
  return bound;
}

void setPeriod(const Account& account, SearchState& state, const std::string& start,
               const std::string& end) {
  state.periodStart = start;
  state.periodEnd = end;
  state.periodStartNumber = dateNumber(start);
  state.periodEndNumber = dateNumber(end);
  if (state.periodStartNumber > state.periodEndNumber) {
    // 01.06 .. 31.03 becomes 01.03 .. 31.06: the days are handed over with
    // the months, so the period covers both months.
    if (!state.periodEnd.empty()) state.periodEnd[0] = '0';
    if (!state.periodStart.empty()) state.periodStart[0] = '3';
    std::swap(state.periodStart, state.periodEnd);
    // The numbers must follow the swapped texts, since findPeriodSlots compares by them alone.
    state.periodStartNumber = dateNumber(state.periodStart);
    state.periodEndNumber = dateNumber(state.periodEnd);
  }
  state.criterionText.clear();
  state.negated = false;
  // The -1 makes the screen ask for a criterion again and keeps it from drawing the old
  // resultSlots, which stay in place.
  state.resultCount = -1;
  findPeriodSlots(account, state);
}

std::string amountCriterionText(std::string_view typed) {
  const std::string_view rest = withoutLeadingBlanks(typed);
  if (rest.empty()) return {};
  std::string text = sanitizeText(rest);
  // A lone minus stays as it is, since readAmountCriterion takes it to mean any debit.
  if (text.size() > 1 && text.back() == '-') {
    text.pop_back();
    text.insert(0, 1, '-');
  }
  return text;
}

AmountCriterion readAmountCriterion(std::string_view criterion, int amountScale) {
  AmountCriterion result;
  auto startsWith = [&](std::string_view op) { return criterion.substr(0, op.size()) == op; };
  // The two-character operators are tried first; otherwise <> and <= would both be taken for <.
  if (startsWith("<>")) {
    result.test = AmountTest::NotEqual;
  } else if (startsWith(">=")) {
    result.test = AmountTest::AtLeast;
  } else if (startsWith("<=")) {
    result.test = AmountTest::AtMost;
  } else if (startsWith(">")) {
    result.test = AmountTest::Greater;
  } else if (startsWith("<")) {
    result.test = AmountTest::Less;
  } else if (criterion == "-") {
    // The sign must be the whole criterion: -10.50 remains an Equal test.
    result.test = AmountTest::Debit;
  } else if (criterion == "+") {
    result.test = AmountTest::Credit;
  }
  std::string number;
  for (char c : criterion)
    if (c != '<' && c != '=' && c != '>') number += c;
  result.value = scaledValue(scanLeadingNumber(number), amountScale);
  return result;
}

bool matchesAmount(const AmountCriterion& criterion, int64_t amount) {
  const uint64_t a = magnitude(amount);
  const uint64_t v = magnitude(criterion.value);
  switch (criterion.test) {
    case AmountTest::NotEqual:
      return a != v;
    case AmountTest::AtLeast:
      return a >= v;
    case AmountTest::AtMost:
      return a <= v;
    case AmountTest::Greater:
      return a > v;
    case AmountTest::Less:
      return a < v;
    case AmountTest::Debit:
      return amount < 0;
    case AmountTest::Credit:
      return amount > 0;
    case AmountTest::Equal:
      // Equal compares with the sign, so 10 finds an income of 10 but not an expense of 10.
      return amount == criterion.value;
  }
  return false;
}

void searchByText(const Account& account, SearchState& state) {
  std::string capitals;  // reused, so a long ledger costs no allocations
  collectMatches(account, state, [&](const EntrySlot& entry) {
    capitals.assign(entry.text);
    for (char& c : capitals) c = searchCapital(c);
    // Comparing with negated turns the answer round: with HAUS negated, a booking that holds HAUS
    // gives true != true and is left out.
    return (capitals.find(state.criterionText) != std::string::npos) != state.negated;
  });
}

void searchByKey(const Account& account, SearchState& state) {
  collectMatches(account, state, [&](const EntrySlot& entry) {
    return (entry.key.find(state.criterionText) != std::string::npos) != state.negated;
  });
}

void searchByAmount(const Account& account, SearchState& state, int amountScale) {
  // Read once, before the pass. The negated flag is not looked at, so a value left over from a
  // text search has no effect.
  const AmountCriterion criterion = readAmountCriterion(state.criterionText, amountScale);
  collectMatches(account, state,
                 [&](const EntrySlot& entry) { return matchesAmount(criterion, entry.amount); });
}

}  // namespace ksd
