#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace ksd {

// The booking keys an overview by key has a row for: A..Z, and one row for
// every booking without a letter ("-", an empty or a damaged key field).
inline constexpr int kKeyRows = 27;
inline constexpr int kNoKeyRow = 26;

// The row of a key field: its letter's index, else kNoKeyRow.
int keyRowOf(std::string_view keyField);
// "A".."Z", or "-" for the row without a letter.
char keyRowLetter(int row);

// Monthly budgets per key row in units of 1/amountScale: the most that is
// planned to be spent, 0 for none.
struct Budgets {
  std::array<int64_t, kKeyRows> monthly{};

  bool any() const;
  bool operator==(const Budgets&) const = default;
};

// The budgets of the open file: as the user set them, as the budget file
// last held them, and whether that file could not be read (it is then
// replaced only by a save with new budgets).
struct BudgetBook {
  Budgets amounts;
  Budgets stored;
  bool unreadable = false;
  // The budget file on disk is coded or sealed under the key of the file's
  // last save, so the next save must write it again under its own key.
  bool protectedOnDisk = false;

  bool changed() const { return amounts != stored; }
};

}  // namespace ksd
