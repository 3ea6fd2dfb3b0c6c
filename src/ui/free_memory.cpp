/*
 * Estimates how much memory the open file's texts take, summing slots into accounts and accounts
 * into the file, and hands that total to Memory to get the free bytes.
 */
#include "ui/free_memory.hpp"

#include <algorithm>

#include "platform/memory.hpp"

namespace ksd {
namespace {

int64_t slotBytes(const EntrySlot& slot) {
  return static_cast<int64_t>(slot.date.size() + slot.text.size() + slot.key.size()) +
         Memory::kSlotOverhead;
}

int64_t accountBytes(const Account& account) {
  int64_t bytes = static_cast<int64_t>(account.name.size());
  for (const std::string& text : account.keyTexts) bytes += static_cast<int64_t>(text.size());
  const int top = account.slotLimit();
  auto addSlots = [&](int from, int to) {
    for (int s = std::max(from, 0); s <= std::min(to, top); ++s)
      bytes += slotBytes(account.slot(s));
  };
  addSlots(1, account.standingCount);
  // The carry-forward slot counts even for an empty account, whose range shrinks to that one slot.
  addSlots(kCarryForwardSlot, account.empty() ? kCarryForwardSlot : account.lastSlot);
  return bytes;
}

}  // namespace

int64_t fileBytes(const RunState& state) {
  int64_t bytes = 0;
  // With no accounts this is at most -1, so the loop adds nothing.
  const int last = std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);
  for (int i = 0; i <= last; ++i) bytes += accountBytes(state.account(i));
  return bytes;
}

int64_t freeMemory(const RunState& state) {
  return Memory::freeBytes(fileBytes(state));
}

}  // namespace ksd
