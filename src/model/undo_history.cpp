#include "model/undo_history.hpp"

#include <algorithm>
#include <iterator>

namespace ksd {
namespace {

bool sameSlot(const EntrySlot& a, const EntrySlot& b) {
  return a.amount == b.amount && a.date == b.date && a.text == b.text && a.key == b.key;
}

EntrySlot& slotOf(Account& a, int slot) {
  return a.slot(slot);
}

std::vector<EntrySlot> ledgerOf(const Account& a) {
  if (a.lastSlot < kFirstLedgerSlot) return {};
  return {a.slots.begin() + kFirstLedgerSlot, a.slots.begin() + a.lastSlot + 1};
}

std::vector<EntrySlot> standingOf(const Account& a) {
  return {a.slots.begin() + 1, a.slots.begin() + 1 + a.standingCount};
}

// The stretches that turn `now` back into `before`: single lines when the
// ledger kept its length (a change, a swap, a move by date), else the one
// stretch between the common start and the common end.
std::vector<UndoHistory::LedgerStretch> ledgerStretches(const std::vector<EntrySlot>& before,
                                                        const std::vector<EntrySlot>& now) {
  std::vector<UndoHistory::LedgerStretch> stretches;
  if (before.size() == now.size()) {
    for (size_t i = 0; i < now.size(); ++i)
      if (!sameSlot(before[i], now[i])) stretches.push_back({static_cast<int>(i), 1, {before[i]}});
    return stretches;
  }
  const size_t shorter = std::min(before.size(), now.size());
  size_t head = 0;
  while (head < shorter && sameSlot(before[head], now[head])) ++head;
  size_t tail = 0;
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
  for (size_t i = 0; i < list.size(); ++i)
    slotOf(a, first + static_cast<int>(i)) = std::move(list[i]);
  for (int k = first + static_cast<int>(list.size()); k < first + oldCount; ++k)
    slotOf(a, k).clear();
}

void exchangeLedger(Account& a, std::vector<UndoHistory::LedgerStretch>& stretches) {
  std::vector<EntrySlot> ledger = ledgerOf(a);
  const int oldCount = static_cast<int>(ledger.size());
  for (auto& s : stretches) {
    if (s.count == static_cast<int>(s.lines.size())) {
      for (size_t i = 0; i < s.lines.size(); ++i) {
        EntrySlot& line = ledger[static_cast<size_t>(s.at) + i];
        a.textIndex.remove(line.text);
        a.textIndex.add(s.lines[i].text);
        std::swap(line, s.lines[i]);
      }
      continue;
    }
    const auto from = ledger.begin() + s.at;
    std::vector<EntrySlot> taken(std::make_move_iterator(from),
                                 std::make_move_iterator(from + s.count));
    for (const EntrySlot& e : taken) a.textIndex.remove(e.text);
    for (const EntrySlot& e : s.lines) a.textIndex.add(e.text);
    ledger.erase(from, from + s.count);
    ledger.insert(ledger.begin() + s.at, s.lines.begin(), s.lines.end());
    s.count = static_cast<int>(s.lines.size());
    s.lines = std::move(taken);
  }
  const int count = static_cast<int>(ledger.size());
  writeList(a, kFirstLedgerSlot, oldCount, ledger);
  a.lastSlot = count > 0 ? kCarryForwardSlot + count : 0;
}

void exchangeStanding(Account& a, std::vector<EntrySlot>& standing) {
  std::vector<EntrySlot> now = standingOf(a);
  const int oldCount = a.standingCount;
  a.standingCount = static_cast<int>(standing.size());
  writeList(a, 1, oldCount, standing);
  standing = std::move(now);
}

void exchangeAccount(Account& a, UndoHistory::AccountChange& c) {
  if (c.name) std::swap(a.name, *c.name);
  for (auto& [letter, text] : c.keyTexts) std::swap(a.keyTexts[static_cast<size_t>(letter)], text);
  if (c.carryForward) std::swap(slotOf(a, kCarryForwardSlot), *c.carryForward);
  if (c.standing) exchangeStanding(a, *c.standing);
  if (!c.ledger.empty()) exchangeLedger(a, c.ledger);
}

size_t textBytes(const std::string& s) {
  return s.capacity() > 15 ? s.capacity() + 1 : 0;  // beyond the string's own room
}

size_t slotBytes(const EntrySlot& e) {
  return sizeof(EntrySlot) + textBytes(e.date) + textBytes(e.text) + textBytes(e.key);
}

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
    for (const auto& s : c.ledger) n += sizeof(s) + slotsBytes(s.lines);
  }
  return n;
}

}  // namespace

void UndoHistory::clear() {
  done_.clear();
  undone_.clear();
}

void UndoHistory::dropIfUnrecorded(const RunState& state) {
  if (state.changeCount != recordedAt_) clear();
  recordedAt_ = state.changeCount;
}

void UndoHistory::begin(const RunState& state, int account) {
  if (!open_) {
    dropIfUnrecorded(state);
    open_ = true;
    openedAt_ = state.changeCount;
    lastAccountIndexAtBegin_ = state.lastAccountIndex;
  }
  for (const Snapshot& s : snapshots_)
    if (s.account == account) return;
  const Account& a = state.account(account);
  snapshots_.push_back({account, a.name, a.keyTexts, a.carryForward(), standingOf(a), ledgerOf(a)});
}

void UndoHistory::commit(const RunState& state, std::string label) {
  if (!open_) return;
  open_ = false;
  Step step;
  step.label = std::move(label);
  if (state.lastAccountIndex != lastAccountIndexAtBegin_)
    step.lastAccountIndex = lastAccountIndexAtBegin_;
  size_t covered = 0;
  for (Snapshot& s : snapshots_) {
    const Account& a = state.account(s.account);
    if (a.changedAt <= openedAt_) continue;
    ++covered;
    AccountChange c;
    c.account = s.account;
    if (s.name != a.name) c.name = std::move(s.name);
    for (int k = 0; k < kKeyLetters; ++k)
      if (s.keyTexts[static_cast<size_t>(k)] != a.keyTexts[static_cast<size_t>(k)])
        c.keyTexts.emplace_back(k, std::move(s.keyTexts[static_cast<size_t>(k)]));
    if (!sameSlot(s.carryForward, a.carryForward())) c.carryForward = s.carryForward;
    std::vector<EntrySlot> standingNow = standingOf(a);
    if (!std::equal(s.standing.begin(), s.standing.end(), standingNow.begin(), standingNow.end(),
                    sameSlot))
      c.standing = std::move(s.standing);
    c.ledger = ledgerStretches(s.ledger, ledgerOf(a));
    if (c.name || !c.keyTexts.empty() || c.carryForward || c.standing || !c.ledger.empty())
      step.accounts.push_back(std::move(c));
  }
  snapshots_.clear();

  // An account that changed without being named cannot be put back.
  size_t changed = 0;
  for (const Account& a : state.accounts)
    if (a.changedAt > openedAt_) ++changed;
  recordedAt_ = state.changeCount;
  if (changed != covered) return clear();
  if (step.accounts.empty() && !step.lastAccountIndex) return;
  undone_.clear();
  done_.push_back(std::move(step));
  if (done_.size() > kMaxSteps) done_.pop_front();
}

void UndoHistory::acceptReordering(const RunState& state, int account) {
  if (open_) return;
  for (size_t i = 0; i < state.accounts.size(); ++i)
    if (static_cast<int>(i) != account && state.accounts[i].changedAt > recordedAt_) return clear();
  recordedAt_ = state.changeCount;
}

std::optional<std::string> UndoHistory::exchange(RunState& state, std::deque<Step>& from,
                                                 std::deque<Step>& to) {
  if (open_) return std::nullopt;
  dropIfUnrecorded(state);
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  if (step.lastAccountIndex) std::swap(state.lastAccountIndex, *step.lastAccountIndex);
  for (AccountChange& c : step.accounts) {
    exchangeAccount(state.account(c.account), c);
    state.noteChange(c.account);
  }
  // The journal sees the exchange as any other change.
  if (step.accounts.empty()) state.noteChange(0);
  recordedAt_ = state.changeCount;
  std::string label = step.label;
  to.push_back(std::move(step));
  return label;
}

std::optional<std::string> UndoHistory::undo(RunState& state) {
  return exchange(state, done_, undone_);
}

std::optional<std::string> UndoHistory::redo(RunState& state) {
  return exchange(state, undone_, done_);
}

size_t UndoHistory::bytes() const {
  size_t n = 0;
  for (const Step& s : done_) n += stepBytes(s);
  for (const Step& s : undone_) n += stepBytes(s);
  return n;
}

}  // namespace ksd
