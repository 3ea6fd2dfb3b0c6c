#pragma once
#include <string>

namespace ksd {

enum class LoadResult {
  Loaded,
  TooManyAccounts,  // the file has more accounts than this run's tables
  TooManySlots,     // an account needs more slots than this run's tables
  Damaged,          // the file cannot be read; it was left as it is
  WrongPassword,    // only from the pure reader; the screen asks again
};

struct LoadOutcome {
  LoadResult result = LoadResult::Loaded;
  int accountIndex = 0;  // TooManyAccounts: the file's lastAccountIndex
  int neededSlot = 0;    // TooManySlots: the account's lastSlot
  int line = 0;          // Damaged: the line of the file where reading stopped
  std::string reason;    // Damaged: what was wrong there (code page 437)

  bool loaded() const { return result == LoadResult::Loaded; }

  static LoadOutcome ok() { return {}; }
  static LoadOutcome tooManyAccounts(int index) {
    return {LoadResult::TooManyAccounts, index, 0, 0, {}};
  }
  static LoadOutcome tooManySlots(int slot) { return {LoadResult::TooManySlots, 0, slot, 0, {}}; }
  static LoadOutcome damaged(int line, std::string reason) {
    return {LoadResult::Damaged, 0, 0, line, std::move(reason)};
  }
  static LoadOutcome wrongPassword() { return {LoadResult::WrongPassword, 0, 0, 0, {}}; }
};

}  // namespace ksd
