#include "model/undo_history.hpp"

#include <algorithm>
#include <iterator>
#include <span>

namespace ksd {
namespace {

bool sameSlot(const EntrySlot& a, const EntrySlot& b) {
  return a.amount == b.amount && a.date == b.date && a.text == b.text && a.key == b.key;
}

// The stretches that turn `now` back into `before`: single lines when the
// ledger kept its length (a change, a swap, a move by date), else the one
// stretch between the common start and the common end. Lines before `head`
// and the last `tail` lines are known to be the same on both sides.
std::vector<UndoHistory::LedgerStretch> ledgerStretches(std::span<const EntrySlot> before,
                                                        std::span<const EntrySlot> now, size_t head,
                                                        size_t tail) {
  std::vector<UndoHistory::LedgerStretch> stretches;
  const size_t shorter = std::min(before.size(), now.size());
  head = std::min(head, shorter);
  tail = std::min(tail, shorter - head);
  if (before.size() == now.size()) {
    for (size_t i = head; i < now.size() - tail; ++i)
      if (!sameSlot(before[i], now[i])) stretches.push_back({static_cast<int>(i), 1, {before[i]}});
    return stretches;
  }
  while (head < shorter && sameSlot(before[head], now[head])) ++head;
  tail = std::min(tail, shorter - head);
  while (tail < shorter - head &&
         sameSlot(before[before.size() - 1 - tail], now[now.size() - 1 - tail]))
    ++tail;
  stretches.push_back({static_cast<int>(head),
                       static_cast<int>(now.size() - head - tail),
                       {before.begin() + static_cast<std::ptrdiff_t>(head),
                        before.end() - static_cast<std::ptrdiff_t>(tail)}});
  return stretches;
}

// Writes a list back into slots first.., clearing what it no longer covers.
void writeList(Account& a, int first, int oldCount, std::vector<EntrySlot>& list) {
  for (size_t i = 0; i < list.size(); ++i) a.slot(first + static_cast<int>(i)) = std::move(list[i]);
  for (int k = first + static_cast<int>(list.size()); k < first + oldCount; ++k) a.slot(k).clear();
}

// In place in the slots: only the stretch and the lines after it move.
void exchangeStretch(Account& a, int& count, UndoHistory::LedgerStretch& s) {
  const int grow = static_cast<int>(s.lines.size()) - s.count;
  // The slots are walked by address: those up to the last one the move
  // reaches are built first.
  a.slot(kFirstLedgerSlot + std::max({count, count + grow, 1}) - 1);
  EntrySlot* ledger = &a.slot(kFirstLedgerSlot);
  EntrySlot* from = ledger + s.at;
  std::vector<EntrySlot> taken(std::make_move_iterator(from),
                               std::make_move_iterator(from + s.count));
  for (const EntrySlot& e : taken) a.textIndex.remove(e.text);
  for (const EntrySlot& e : s.lines) a.textIndex.add(e.text);
  EntrySlot* tail = from + s.count;
  if (grow > 0) std::move_backward(tail, ledger + count, ledger + count + grow);
  if (grow < 0) {
    std::move(tail, ledger + count, tail + grow);
    for (EntrySlot* e = ledger + count + grow; e < ledger + count; ++e) e->clear();
  }
  std::move(s.lines.begin(), s.lines.end(), from);
  count += grow;
  s.count = static_cast<int>(s.lines.size());
  s.lines = std::move(taken);
}

// The stretches count from behind the folded lines: those go first when the
// tables hold them, last when they come back.
void exchangeLedger(Account& a, UndoHistory::AccountChange& c) {
  int count = a.lineCount();
  const bool frontInTables = c.front.count > 0;
  if (frontInTables) exchangeStretch(a, count, c.front);
  for (auto& s : c.ledger) exchangeStretch(a, count, s);
  if (!frontInTables && !c.front.lines.empty()) exchangeStretch(a, count, c.front);
  a.lastSlot = count > 0 ? kCarryForwardSlot + count : 0;
}

// standingEntries is a view of the slots, so the entries are copied before writeList overwrites
// them. The old count is kept because a shorter list must clear the rest: going from 5 entries to
// 3 clears slots 4 and 5.
void exchangeStanding(Account& a, std::vector<EntrySlot>& standing) {
  const std::span<const EntrySlot> current = a.standingEntries();
  std::vector<EntrySlot> now(current.begin(), current.end());
  const int oldCount = a.standingCount;
  a.standingCount = static_cast<int>(standing.size());
  writeList(a, 1, oldCount, standing);
  standing = std::move(now);
}

void exchangeAccount(Account& a, UndoHistory::AccountChange& c) {
  if (c.name) std::swap(a.name, *c.name);
  for (auto& [letter, text] : c.keyTexts) std::swap(a.keyTexts[static_cast<size_t>(letter)], text);
  if (c.carryForward) std::swap(a.carryForward(), *c.carryForward);
  if (c.standing) exchangeStanding(a, *c.standing);
  if (c.changesLedger()) exchangeLedger(a, c);
}

// Tells the tables what an exchange changed, so that the journal writes
// those lines. A stretch that changed the ledger's length moved every line
// after it, folded lines that came back or went every line.
void noteExchanged(RunState& state, const UndoHistory::AccountChange& c, int lastSlotBefore) {
  if (!c.keyTexts.empty()) return state.noteChange(c.account);
  if (c.standing) state.noteChange(c.account, 1, 1);
  state.noteChange(c.account, kCarryForwardSlot, kCarryForwardSlot);  // name, carry-forward
  const int lastSlot = std::max(lastSlotBefore, state.account(c.account).lastSlot);
  // In the order of exchangeLedger: folded lines that went come first,
  // those that came back last.
  if (!c.front.lines.empty()) state.noteFold(c.account, static_cast<int>(c.front.lines.size()));
  for (const UndoHistory::LedgerStretch& s : c.ledger) {
    const int from = kFirstLedgerSlot + s.at;
    const bool sameLength = s.count == static_cast<int>(s.lines.size());
    state.noteChange(c.account, from, sameLength ? from + s.count - 1 : lastSlot);
  }
  if (c.front.count > 0) state.noteUnfold(c.account, c.front.count);
}

size_t textBytes(const std::string& s) {
  return s.capacity() > 15 ? s.capacity() + 1 : 0;  // beyond the string's own room
}

size_t slotBytes(const EntrySlot& e) {
  return sizeof(EntrySlot) + textBytes(e.date) + textBytes(e.text) + textBytes(e.key);
}

// Counts the entries held, not spare capacity of the vector.
size_t slotsBytes(const std::vector<EntrySlot>& v) {
  size_t n = sizeof(v);
  for (const EntrySlot& e : v) n += slotBytes(e);
  return n;
}

size_t stepBytes(const UndoHistory::Step& step) {
  size_t n = sizeof(step) + textBytes(step.label);
  for (const auto& c : step.accounts) {
    n += sizeof(c);
    if (c.name) n += textBytes(*c.name);
    for (const auto& k : c.keyTexts) n += sizeof(k) + textBytes(k.second);
    if (c.standing) n += slotsBytes(*c.standing);
    n += slotsBytes(c.front.lines);
    for (const auto& s : c.ledger) n += sizeof(s) + slotsBytes(s.lines);
  }
  return n;
}

}  // namespace

void UndoHistory::clear() {
  done_.clear();
  undone_.clear();
  shadows_.clear();
}

// Clearing takes the shadows along with the steps, since they too would no longer match the
// tables.
void UndoHistory::dropIfUnrecorded(const RunState& state) {
  if (state.changeCount != recordedAt_) clear();
  recordedAt_ = state.changeCount;
}

// The copy is made on the first call for an account and kept from then on. That first call must
// come before the account changes, or the shadow would already hold the new values and the change
// would go unseen.
UndoHistory::Shadow& UndoHistory::shadowOf(const RunState& state, int account) {
  if (shadows_.size() < state.accounts.size()) shadows_.resize(state.accounts.size());
  std::optional<Shadow>& shadow = shadows_[static_cast<size_t>(account)];
  if (!shadow) {
    const Account& a = state.account(account);
    const auto standing = a.standingEntries();
    const auto ledger = a.ledgerLines();
    shadow = Shadow{a.name,
                    a.keyTexts,
                    a.carryForward(),
                    {standing.begin(), standing.end()},
                    {ledger.begin(), ledger.end()}};
  }
  return *shadow;
}

UndoHistory::AccountChange UndoHistory::differences(int account, Shadow& shadow, const Account& a) {
  AccountChange c;
  c.account = account;
  if (shadow.name != a.name) c.name = shadow.name;
  for (int k = 0; k < kKeyLetters; ++k)
    if (shadow.keyTexts[static_cast<size_t>(k)] != a.keyTexts[static_cast<size_t>(k)])
      c.keyTexts.emplace_back(k, shadow.keyTexts[static_cast<size_t>(k)]);
  if (!sameSlot(shadow.carryForward, a.carryForward())) c.carryForward = shadow.carryForward;
  const auto standing = a.standingEntries();
  if (!std::equal(shadow.standing.begin(), shadow.standing.end(), standing.begin(), standing.end(),
                  sameSlot))
    c.standing = shadow.standing;
  // Where the step changed the ledger: lines folded off its front, then
  // the noted stretch; the lines before and after it are where they were.
  const ChangedSlots& changed = a.stepSlots;
  const auto now = a.ledgerLines();
  std::span<const EntrySlot> before(shadow.ledger);
  size_t head = 0, tail = 0;
  const size_t folded = static_cast<size_t>(changed.foldedFront);
  if (!changed.whole && changed.unfoldedFront == 0 && folded <= before.size()) {
    c.front.lines.assign(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(folded));
    before = before.subspan(folded);
    const size_t noted = static_cast<size_t>(std::max(changed.ledgerTo - kCarryForwardSlot, 0));
    head =
        changed.ledger() ? static_cast<size_t>(changed.ledgerFrom - kFirstLedgerSlot) : now.size();
    tail = changed.ledger() ? now.size() - std::min(now.size(), noted) : now.size();
  }
  c.ledger = ledgerStretches(before, now, head, tail);
  return c;
}

void UndoHistory::follow(Shadow& shadow, const Account& a, const AccountChange& c) {
  if (c.name) shadow.name = a.name;
  for (const auto& k : c.keyTexts)
    shadow.keyTexts[static_cast<size_t>(k.first)] = a.keyTexts[static_cast<size_t>(k.first)];
  if (c.carryForward) shadow.carryForward = a.carryForward();
  if (c.standing) {
    const auto standing = a.standingEntries();
    shadow.standing.assign(standing.begin(), standing.end());
  }
  // Each stretch holds the lines the shadow has there; the tables have
  // `count` others in their place. They count from behind the folded lines,
  // which the shadow has as front.lines and the tables as front.count.
  const auto ledger = a.ledgerLines();
  const auto shadowFront = static_cast<std::ptrdiff_t>(c.front.lines.size());
  const auto tablesFront = static_cast<std::ptrdiff_t>(c.front.count);
  for (const LedgerStretch& s : c.ledger) {
    const auto source = ledger.begin() + tablesFront + s.at;
    const auto target = shadow.ledger.begin() + shadowFront + s.at;
    if (s.count == static_cast<int>(s.lines.size())) {
      std::copy_n(source, s.count, target);
      continue;
    }
    const auto at =
        shadow.ledger.erase(target, target + static_cast<std::ptrdiff_t>(s.lines.size()));
    shadow.ledger.insert(at, source, source + s.count);
  }
  if (shadowFront == 0 && tablesFront == 0) return;
  const auto at = shadow.ledger.erase(shadow.ledger.begin(), shadow.ledger.begin() + shadowFront);
  shadow.ledger.insert(at, ledger.begin(), ledger.begin() + tablesFront);
}

void UndoHistory::begin(RunState& state, int account) {
  if (!open_) {
    dropIfUnrecorded(state);
    open_ = true;
    openedAt_ = state.changeCount;
    lastAccountIndexAtBegin_ = state.lastAccountIndex;
  }
  if (std::find(touched_.begin(), touched_.end(), account) != touched_.end()) return;
  touched_.push_back(account);
  shadowOf(state, account);
  state.account(account).stepSlots.clear();
}

void UndoHistory::beginBudgets(const RunState& state) {
  if (!open_) {
    dropIfUnrecorded(state);
    open_ = true;
    openedAt_ = state.changeCount;
    lastAccountIndexAtBegin_ = state.lastAccountIndex;
  }
  if (!budgetsAtBegin_) budgetsAtBegin_ = state.budgets.amounts;
}

void UndoHistory::commit(const RunState& state, std::string label) {
  if (!open_) return;
  open_ = false;
  Step step;
  step.label = std::move(label);
  if (state.lastAccountIndex != lastAccountIndexAtBegin_)
    step.lastAccountIndex = lastAccountIndexAtBegin_;
  if (budgetsAtBegin_ && *budgetsAtBegin_ != state.budgets.amounts) step.budgets = budgetsAtBegin_;
  budgetsAtBegin_.reset();
  size_t covered = 0;
  for (int account : touched_) {
    const Account& a = state.account(account);
    if (a.changedAt <= openedAt_) continue;
    ++covered;
    Shadow& shadow = shadowOf(state, account);
    AccountChange c = differences(account, shadow, a);
    follow(shadow, a, c);
    if (c.name || !c.keyTexts.empty() || c.carryForward || c.standing || c.changesLedger())
      step.accounts.push_back(std::move(c));
  }
  touched_.clear();

  // An account that changed without being named cannot be put back.
  size_t changed = 0;
  for (const Account& a : state.accounts)
    if (a.changedAt > openedAt_) ++changed;
  recordedAt_ = state.changeCount;
  if (changed != covered) return clear();
  if (step.accounts.empty() && !step.lastAccountIndex && !step.budgets) return;
  undone_.clear();
  done_.push_back(std::move(step));
  if (done_.size() > kMaxSteps) done_.pop_front();
}

// Moves the recorded count past the reordering, so that the next begin or undo does not drop the
// history. If any other account changed as well, the history is dropped here.
void UndoHistory::acceptReordering(const RunState& state, int account) {
  if (open_) return;
  for (size_t i = 0; i < state.accounts.size(); ++i)
    if (static_cast<int>(i) != account && state.accounts[i].changedAt > recordedAt_) return clear();
  recordedAt_ = state.changeCount;
  // Without a shadow there is nothing to refresh; the first copy will take the list in its new
  // order.
  if (account < static_cast<int>(shadows_.size()) && shadows_[static_cast<size_t>(account)]) {
    const auto standing = state.account(account).standingEntries();
    shadows_[static_cast<size_t>(account)]->standing.assign(standing.begin(), standing.end());
  }
}

std::optional<UndoHistory::Exchanged> UndoHistory::exchange(RunState& state, std::deque<Step>& from,
                                                            std::deque<Step>& to) {
  if (open_) return std::nullopt;
  dropIfUnrecorded(state);
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  if (step.lastAccountIndex) std::swap(state.lastAccountIndex, *step.lastAccountIndex);
  if (step.budgets) std::swap(state.budgets.amounts, *step.budgets);
  for (AccountChange& c : step.accounts) {
    Account& a = state.account(c.account);
    const int lastSlotBefore = a.lastSlot;
    exchangeAccount(a, c);
    follow(shadowOf(state, c.account), a, c);
    noteExchanged(state, c, lastSlotBefore);
  }
  // The journal sees the exchange as any other change.
  if (step.accounts.empty()) state.noteChange(0, kCarryForwardSlot, kCarryForwardSlot);
  recordedAt_ = state.changeCount;
  Exchanged done{step.label, step.accounts.empty() ? -1 : step.accounts.front().account};
  to.push_back(std::move(step));
  return done;
}
std::optional<UndoHistory::Exchanged> UndoHistory::undo(RunState& state) {
  return exchange(state, done_, undone_);
}

std::optional<UndoHistory::Exchanged> UndoHistory::redo(RunState& state) {
  return exchange(state, undone_, done_);
}

size_t UndoHistory::bytes() const {
  size_t n = 0;
  for (const Step& s : done_) n += stepBytes(s);
  for (const Step& s : undone_) n += stepBytes(s);
  return n;
}

}  // namespace ksd
