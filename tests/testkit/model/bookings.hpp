#pragma once
#include <string>
#include <vector>

#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "model/run_state.hpp"
#include "testkit/model/run_states.hpp"

namespace ksd::test {

inline EntrySlot entry(const std::string& date, int64_t amount, const std::string& text = "",
                       const std::string& key = "A") {
  return EntrySlot{date, text, key, amount};
}

// Books a line through the work slot, as the entry dialog does.
inline InsertOutcome book(RunState& state, int account, const EntrySlot& e,
                          LedgerEvents* events = nullptr) {
  state.account(account).workSlot() = e;
  return insertByDate(state, account, dateNumber(e.date), events);
}

inline void addStanding(RunState& state, int account, const EntrySlot& e) {
  Account& a = state.account(account);
  a.standing(++a.standingCount) = e;
}

// The texts and the dates of an account's ledger lines, in order.
inline std::vector<std::string> ledgerTexts(const RunState& state, int account) {
  std::vector<std::string> texts;
  for (const EntrySlot& e : state.account(account).ledgerLines()) texts.push_back(e.text);
  return texts;
}

inline std::vector<std::string> ledgerDates(const RunState& state, int account) {
  std::vector<std::string> dates;
  for (const EntrySlot& e : state.account(account).ledgerLines()) dates.push_back(e.date);
  return dates;
}

// Records what the model shows through its observer.
struct RecordingEvents : LedgerEvents {
  std::vector<int> folds;
  std::vector<int> fullAccounts;
  std::vector<std::string> dueDates;
  void beforeFold(int account) override { folds.push_back(account); }
  void accountFull(int account) override { fullAccounts.push_back(account); }
  void bookingDueDate(const std::string& date) override { dueDates.push_back(date); }
};

}  // namespace ksd::test
