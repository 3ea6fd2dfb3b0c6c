#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/account.hpp"

namespace ksd {

// What the search looks for; it decides the word in front of the criterion.
enum class CriterionKind { None, Text, Key, Amount };

// The state of one search screen, from opening to ESC. Slots are those of
// the searched account; 0 stands for "none".
struct SearchState {
  int searchAccount = 0;
  std::string periodStart;  // tt.mm.jj; screen, printout and file show mm.jj
  std::string periodEnd;
  int32_t periodStartNumber = 0;
  int32_t periodEndNumber = 0;
  int firstPeriodSlot = 0;
  int lastPeriodSlot = 0;
  CriterionKind criterionKind = CriterionKind::None;
  std::string criterionText;  // text criteria in capitals, without the "#"
  bool negated = false;
  std::vector<int> resultSlots;  // increasing slot order
  int resultCount = -1;          // -1: no search since opening or the period change
  int64_t incomeSum = 0;         // amounts above 0
  int64_t expenseSum = 0;        // every other amount, 0 included
  int pageEnd = 0;               // 1-based index of the last result on screen

  // The criterion as shown, printed and exported: "<> " in front when it
  // finds the bookings without the text or key.
  std::string criterionLabel() const;
};

// Capitals as the search and the export names know them: a..z and the code
// page 437 letters ä ö ü é ñ å ç; every other character stays.
std::string searchCapitals(std::string_view text);

// The last five characters of a period bound (mm.jj), or all of a shorter one.
std::string monthAndYear(std::string_view bound);

// The state of a freshly opened screen: the period from the first to the
// last booking and every booking slot in it, no criterion, no search yet.
SearchState openSearchState(const Account& account, int accountIndex);

// The slots of the period in the account: the first slot dated on or after
// the start and the last dated on or before the end. Everything between the
// two is searched, whatever its own date.
void findPeriodSlots(const Account& account, SearchState& state);

// A typed period bound "MM.JJ" (any third character): the normalised text,
// or nullopt for anything but five characters with a month 1..12 and a
// two-digit year not after the working year.
std::optional<std::string> readPeriodBound(std::string_view input, std::string_view workingDate);

// Takes new bounds: the start is day 01 of its month, the end day 31 (more
// than any real day). Reversed bounds are turned round, the criterion is
// cleared and the period's slots found again.
void setPeriod(const Account& account, SearchState& state, const std::string& start,
               const std::string& end);

// How an amount criterion compares. The order comparisons and NotEqual
// compare magnitudes, so "> 10" also finds an expense of -25.
enum class AmountTest { NotEqual, AtLeast, AtMost, Greater, Less, Debit, Credit, Equal };

struct AmountCriterion {
  AmountTest test = AmountTest::Equal;
  int64_t value = 0;  // units of 1/amountScale
};

// A typed amount criterion made ready for the search: leading blanks off,
// sanitizeText, and a trailing minus moved to the front (10.50- is -10.50).
std::string amountCriterionText(std::string_view typed);

// Reads a prepared amount criterion. Only an operator at the very start
// counts; the value is the number after removing every < = >, scaled
// exactly and rounded halves to even. Huge numbers saturate.
AmountCriterion readAmountCriterion(std::string_view criterion, int amountScale);

bool matchesAmount(const AmountCriterion& criterion, int64_t amount);

// The searches over the period's slots, each one pass that collects the
// matching slots and their sums; pageEnd goes to the last result. Text:
// the capitalised booking text holds criterionText (negated: does not).
// Key: the key field holds it, compared case-sensitively.
void searchByText(const Account& account, SearchState& state);
void searchByKey(const Account& account, SearchState& state);
void searchByAmount(const Account& account, SearchState& state, int amountScale);

}  // namespace ksd
