/*
 * Inserts, removes, folds and sorts the entries of an account within its slots, and sums its
 * balances. The standing list starts at slot 1, the ledger lines follow the carry-forward slot up
 * to lastSlot, and the work slot lies at slotLimit(). A caller puts a new entry into the work
 * slot, then insertByDate shifts the ledger to make room for it and folds the oldest lines into
 * the carry-forward when the ledger is full. Changes are reported to the RunState, and the text
 * index follows the ledger lines but not the standing list.
 */
#include "model/ledger_ops.hpp"

#include <algorithm>
#include <utility>

#include "model/amount.hpp"
#include "model/date.hpp"

namespace ksd {

namespace {

// Shifting moves slots instead of copying them: the source is overwritten or
// cleared right after, so the texts need not be duplicated.
void moveSlot(Account& a, int to, int from) {
  a.slot(to) = std::move(a.slot(from));
}

EntrySlot& slotOf(Account& a, int slot) {
  return a.slot(slot);
}
const EntrySlot& slotOf(const Account& a, int slot) {
  return a.slot(slot);
}

// Closes the gap at `slot` in the run slot..top and clears top.
void closeGap(Account& a, int slot, int top) {
  // Going upward moves each slot on before it is overwritten: a gap at 52 with top 54 takes 53,
  // then 53 takes 54, and 54 is cleared.
  for (int k = slot; k < top; ++k) moveSlot(a, k, k + 1);
  slotOf(a, top).clear();
}

// The carry-forward amount stays in slot 50 and opens the next ledger.
void makeEmpty(Account& a) {
  for (int k = 1; k <= std::min(a.standingCount, kMaxStanding); ++k) slotOf(a, k).clear();
  a.lastSlot = 0;
  a.standingCount = 0;
}

// The carry-forward as it would be after folding the n oldest lines. The 64-bit sum lets canFold
// see a result that the file's 32 bits cannot hold.
int64_t balanceAfterBooking(const Account& a, int n) {
  int64_t balance = slotOf(a, kCarryForwardSlot).amount;
  for (int k = kFirstLedgerSlot; k <= kCarryForwardSlot + n; ++k) balance += slotOf(a, k).amount;
  return balance;
}

int insertPosition(const Account& a, int newLastSlot, int32_t date) {
  int i = newLastSlot;
  while (i > kFirstLedgerSlot && dateNumber(slotOf(a, i - 1).date) > date) --i;
  // An entry goes behind those of its own date: after 1050701, 1050710 and 1050710, a new 1050710
  // comes last and a 1050705 second.
  return i;
}

}  // namespace

void copySlot(RunState& state, int account, int to, int from) {
  Account& a = state.account(account);
  slotOf(a, to) = slotOf(a, from);
  // The work slot is scratch: no save writes it.
  if (to != a.slotLimit()) state.noteChange(account, to, to);
}

InsertOutcome insertByDate(RunState& state, int account, int32_t date, LedgerEvents* events) {
  Account& a = state.account(account);
  const int fullAt = a.slotLimit() - 1;
  // A ledger reaching into the work slot would be overwritten by the shift.
  if (a.lastSlot >= fullAt) {
    if (events) events->accountFull(account);
    return InsertOutcome::AccountFull;
  }

  const int previousLastSlot = a.lastSlot;
  // An empty ledger has lastSlot 0, so its first line jumps over the standing slots and the
  // carry-forward.
  a.lastSlot = a.lastSlot < kCarryForwardSlot ? kFirstLedgerSlot : a.lastSlot + 1;
  const int position = insertPosition(a, a.lastSlot, date);
  state.noteChange(account, position, a.lastSlot);
  // Downward, so that each line has moved on before its slot is overwritten.
  for (int k = a.lastSlot; k > position; --k) moveSlot(a, k, k - 1);
  // Copied, not moved: the text index below and callers such as bookOnce still read the work slot.
  slotOf(a, position) = a.workSlot();
  if (a.lastSlot < fullAt) {
    a.textIndex.add(a.workSlot().text);
    return InsertOutcome::Inserted;
  }

  // Asked with the new line in place, because an early date may put it among the lines to fold. A
  // refusal takes the line out again; its text is not in the index yet.
  if (!canFold(state, account, kFoldCount)) {
    closeGap(a, position, a.lastSlot);
    a.lastSlot = previousLastSlot;
    if (events) events->accountFull(account);
    return InsertOutcome::AccountFull;
  }
  // Before the fold, which takes the texts of the folded lines out of the index, perhaps this one
  // too.
  a.textIndex.add(a.workSlot().text);
  if (events) events->beforeFold(account);
  foldIntoCarryForward(state, account, kFoldCount);
  return InsertOutcome::InsertedAndFolded;
}

bool canFold(const RunState& state, int account, int n) {
  const Account& a = state.account(account);
  // An empty account has lastSlot 0, which makes the number of lines negative and refuses every n.
  if (n < 1 || n > a.lastSlot - kCarryForwardSlot) return false;
  return fitsFileAmount(balanceAfterBooking(a, n));
}

bool foldIntoCarryForward(RunState& state, int account, int n) {
  if (!canFold(state, account, n)) return false;
  state.noteFold(account, n);
  Account& a = state.account(account);
  // Summed before the moves below overwrite the lines it is made of.
  const int64_t balance = balanceAfterBooking(a, n);
  for (int k = kFirstLedgerSlot; k <= kCarryForwardSlot + n; ++k)
    a.textIndex.remove(slotOf(a, k).text);
  // With n = 50, slot 100 lands in slot 50: the carry-forward takes over the last folded line, and
  // only its amount is then replaced by the balance.
  for (int k = kCarryForwardSlot; k <= a.lastSlot - n; ++k) moveSlot(a, k, k + n);
  slotOf(a, kCarryForwardSlot).amount = balance;
  for (int k = a.lastSlot - n + 1; k <= a.lastSlot; ++k) slotOf(a, k).clear();
  a.lastSlot -= n;
  if (a.lastSlot == kCarryForwardSlot) makeEmpty(a);
  return true;
}

bool removeEntry(RunState& state, int account, EntryList list, int slot) {
  Account& a = state.account(account);
  const int top = list == EntryList::Standing ? a.standingCount : a.lastSlot;
  const int first = list == EntryList::Standing ? 1 : kFirstLedgerSlot;
  if (slot < first || slot > top) return false;
  state.noteChange(account, slot, top);
  if (list == EntryList::Standing) {
    closeGap(a, slot, a.standingCount);
    --a.standingCount;
    return true;
  }
  // Must come before closeGap, which overwrites the text.
  a.textIndex.remove(slotOf(a, slot).text);
  closeGap(a, slot, a.lastSlot);
  if (--a.lastSlot == kCarryForwardSlot) makeEmpty(a);
  return true;
}

void replaceLineText(RunState& state, int account, int slot, std::string text) {
  Account& a = state.account(account);
  EntrySlot& line = slotOf(a, slot);
  if (text == line.text) return;
  state.noteChange(account, slot, slot);
  // Only ledger lines are indexed. The old text is taken out while the line still holds it, and
  // the new one is added before it is moved away.
  if (slot >= kFirstLedgerSlot && slot <= a.lastSlot) {
    a.textIndex.remove(line.text);
    a.textIndex.add(text);
  }
  line.text = std::move(text);
}

void markTextIndexesStale(RunState& state) {
  for (Account& a : state.accounts) a.textIndex.markStale();
}

void sortStandingList(RunState& state, int account) {
  Account& a = state.account(account);
  const int work = a.slotLimit();
  // A selection sort that swaps through the work slot, so an entry waiting there is lost. Entries
  // of one date may change their order: 10a, 10b, 5 becomes 5, 10b, 10a.
  for (int i = 1; i <= a.standingCount; ++i) {
    int smallest = i;
    int32_t smallestDate = dateNumber(slotOf(a, i).date);
    for (int j = i; j <= a.standingCount; ++j) {
      const int32_t d = dateNumber(slotOf(a, j).date);
      if (d < smallestDate) {
        smallest = j;
        smallestDate = d;
      }
    }
    copySlot(state, account, work, i);
    if (smallest == i) continue;  // already in its place: no change
    copySlot(state, account, i, smallest);
    copySlot(state, account, smallest, work);
  }
}

std::vector<int64_t> runningBalances(const Account& a) {
  if (a.slotLimit() <= kCarryForwardSlot) return {};
  // Index 0 is the carry-forward and index 3 the balance after the third line; the work slot is
  // left out.
  std::vector<int64_t> balances(static_cast<size_t>(a.slotLimit() - kCarryForwardSlot));
  balances[0] = a.carryForward().amount;
  for (size_t at = 1; at < balances.size(); ++at)
    balances[at] = balances[at - 1] + a.slot(kCarryForwardSlot + static_cast<int>(at)).amount;
  return balances;
}

int64_t endBalance(const RunState& state, int account) {
  const Account& a = state.account(account);
  int64_t balance = slotOf(a, kCarryForwardSlot).amount;
  for (int k = kFirstLedgerSlot; k <= a.lastSlot; ++k) balance += slotOf(a, k).amount;
  return balance;
}

int64_t balanceThrough(const Account& a, int slot) {
  Account::KeptBalance& kept = a.keptBalance;
  const int64_t carry = slotOf(a, kCarryForwardSlot).amount;
  // The kept sum holds only while the change mark, the last slot and the carry-forward are the
  // same; otherwise it starts again at the carry-forward.
  if (kept.changedAt != a.changedAt || kept.lastSlot != a.lastSlot || kept.carryForward != carry)
    kept = {a.changedAt, a.lastSlot, carry, kCarryForwardSlot, carry};
  slot = std::clamp(slot, kCarryForwardSlot, a.slotLimit() - 1);
  // The slots below the work slot lie side by side: the stretch between the
  // kept slot and this one is summed as one run.
  const int from = std::min(kept.slot, slot) + 1, to = std::max(kept.slot, slot);
  int64_t stretch = 0;
  if (from <= to) {
    const EntrySlot* last = &slotOf(a, to);
    for (const EntrySlot* e = last - (to - from); e <= last; ++e) stretch += e->amount;
  }
  // From a kept slot 60, asking for 63 adds 61..63; asking for 58 next subtracts 59..63. The same
  // slot again sums nothing.
  kept.balance += slot > kept.slot ? stretch : -stretch;
  kept.slot = slot;
  return kept.balance;
}

int totalBookingCount(const RunState& state) {
  const int last = std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);
  int count = 0;
  for (int i = 0; i <= last; ++i) {
    const Account& a = state.account(i);
    // An empty account has lastSlot 0 and would otherwise lower the count.
    if (a.lastSlot > 0) count += a.lastSlot - kCarryForwardSlot;
  }
  return count;
}

}  // namespace ksd
