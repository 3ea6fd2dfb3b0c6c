/*
 * Stamps a changed account with the next value of the run-wide counter and notes which slots
 * changed. The note is kept twice because UndoHistory::begin clears stepSlots for its own step,
 * which must not erase what changedSlots holds. dimensionTables has to run first, as account()
 * indexes unchecked.
 */
#include "model/run_state.hpp"

#include "platform/calendar_day.hpp"

namespace ksd {

void RunState::noteChange(int index) {
  Account& a = account(index);
  // Counted up before stamping, so changedAt exceeds a count read earlier, as UndoHistory::commit
  // expects.
  a.changedAt = ++changeCount;
  a.changedSlots.whole = a.stepSlots.whole = true;
}

void RunState::noteChange(int index, int fromSlot, int toSlot) {
  Account& a = account(index);
  a.changedAt = ++changeCount;
  a.changedSlots.note(fromSlot, toSlot);
  a.stepSlots.note(fromSlot, toSlot);
}

void RunState::noteFold(int index, int lines) {
  Account& a = account(index);
  a.changedAt = ++changeCount;
  a.changedSlots.noteFold(lines);
  a.stepSlots.noteFold(lines);
}

void RunState::noteUnfold(int index, int lines) {
  Account& a = account(index);
  a.changedAt = ++changeCount;
  a.changedSlots.noteUnfold(lines);
  a.stepSlots.noteUnfold(lines);
}

void RunState::dimensionTables() {
  slotLimit = slotLimitFor(accountCountSetting);
  // Without this, resize would keep old accounts' names and stamps.
  accounts.clear();
  accounts.resize(static_cast<size_t>(accountCountSetting));
  for (auto& a : accounts) a.slots = SlotTable(slotLimit);
}

std::array<int, 16> standardColorTable() {
  return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

std::array<int, 12> standardMonthLengths() {
  return kStandardMonthLengths;
}

std::array<std::string, 12> standardMonthNames() {
  // "März" in code page 437: a-umlaut is 0x84.
  return {"Januar", "Februar", "M\x84rz",   "April",   "Mai",      "Juni",
          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
}

}  // namespace ksd
