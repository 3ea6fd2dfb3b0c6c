#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/account.hpp"
#include "model/run_state.hpp"

namespace ksd {

// The changes of this session, step by step, for undo and redo. When a step
// closes, only what differs is kept: the changed stretch of each ledger, the
// standing list (at most 49 entries), names, key texts and the
// carry-forward. Undoing a step exchanges those values with the tables', so
// the same record then redoes it. What differs is found against a copy of
// each account the session has changed, kept in step with the tables.
//
// Ledger stretches are positions, so every change to the tables must pass
// through a step. The model's change count tells when one did not: the
// history is then dropped rather than applied to tables it does not fit.
class UndoHistory {
 public:
  static constexpr size_t kMaxSteps = 1000;

  explicit UndoHistory(const RunState& state) : recordedAt_(state.changeCount) {}

  // Opens a step (or adds an account to the open one) before anything of
  // the account changes; from then on the account's stepSlots tell the
  // step where to look.
  void begin(RunState& state, int account);
  // Opens a step (or joins the open one) that changes the budgets.
  void beginBudgets(const RunState& state);
  // Closes the open step; a step that changed nothing is not kept.
  void commit(const RunState& state, std::string label);
  bool open() const { return open_; }

  // The standing list of the account was put in order outside any step:
  // harmless, since a step keeps a standing list whole.
  void acceptReordering(const RunState& state, int account);

  // What an undo or redo exchanged: the step's label and the account it
  // began in (-1 for a step that changed no account).
  struct Exchanged {
    std::string label;
    int account = -1;
  };
  // The step undone or redone; nullopt when none is left.
  std::optional<Exchanged> undo(RunState& state);
  std::optional<Exchanged> redo(RunState& state);

  size_t undoSteps() const { return done_.size(); }
  size_t redoSteps() const { return undone_.size(); }
  // Memory held by the kept steps, their slots and texts included (not the
  // copies of the changed accounts).
  size_t bytes() const;

  // A stretch of ledger lines: from line `at` (0 = slot 51), `count` lines
  // of the tables are exchanged with `lines`.
  struct LedgerStretch {
    int at = 0;
    int count = 0;
    std::vector<EntrySlot> lines;
  };
  // `front` is the lines a fold took off the front of the ledger (in the
  // tables or on the other side); the stretches of `ledger` count their
  // lines from behind them.
  struct AccountChange {
    int account = 0;
    std::optional<std::string> name;
    std::vector<std::pair<int, std::string>> keyTexts;
    std::optional<EntrySlot> carryForward;
    std::optional<std::vector<EntrySlot>> standing;
    LedgerStretch front;
    std::vector<LedgerStretch> ledger;
    bool changesLedger() const {
      return front.count > 0 || !front.lines.empty() || !ledger.empty();
    }
  };
  struct Step {
    std::string label;
    std::optional<int> lastAccountIndex;
    std::optional<Budgets> budgets;
    std::vector<AccountChange> accounts;
  };

 private:
  // An account as the history last saw it.
  struct Shadow {
    std::string name;
    std::array<std::string, kKeyLetters> keyTexts;
    EntrySlot carryForward;
    std::vector<EntrySlot> standing;
    std::vector<EntrySlot> ledger;
  };

  Shadow& shadowOf(const RunState& state, int account);
  static AccountChange differences(int account, Shadow& shadow, const Account& a);
  // The shadow follows the tables over a change that holds its old values.
  static void follow(Shadow& shadow, const Account& a, const AccountChange& c);
  void dropIfUnrecorded(const RunState& state);
  void clear();
  std::optional<Exchanged> exchange(RunState& state, std::deque<Step>& from, std::deque<Step>& to);

  std::deque<Step> done_;
  std::deque<Step> undone_;
  std::vector<std::optional<Shadow>> shadows_;  // by account
  std::vector<int> touched_;                    // by the open step
  int lastAccountIndexAtBegin_ = 0;
  std::optional<Budgets> budgetsAtBegin_;
  uint64_t openedAt_ = 0;
  uint64_t recordedAt_ = 0;  // the change count that the history reaches
  bool open_ = false;
};

}  // namespace ksd
