/*
 * Works out, after a refused load, an account count for the restart, shows it beside the current
 * and needed sizes, and lets one key accept or replace it. The two refusals differ only in how the
 * proposal is found; the key handling is shared.
 */
#include "app/refused_load_dialog.hpp"

#include <string>

#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kReservedWorkSlots = 2;

struct Proposal {
  int accountCount = 1;
  bool fileCanBeHeld = true;
};

Proposal showTooManyAccounts(Run& run, int fileLastIndex) {
  const int needed = fileLastIndex + 1;
  printAt(run, 13, 27, numberText(run.state.accountCountSetting) + cp(" Konten"));
  printAt(run, 13, 48, "(" + numberText(needed) + ")");
  // More accounts than the program's maximum fit no setting, so 1 is a mere fallback for the
  // proposal.
  if (needed > kMaxAccounts) return {1, false};
  return {needed, true};
}

Proposal showTooManySlots(Run& run, int neededSlot) {
  printAt(run, 13, 27, numberText(run.state.slotLimit - kCarryForwardSlot) + cp("Buch./Konto"));
  printAt(run, 13, 46, "(" + numberText(neededSlot - kCarryForwardSlot) + ")");
  const int count = accountCountForSlot(neededSlot);
  const int accounts = run.state.lastAccountIndex + 1;
  if (count == 0) return {1, false};
  // The setting that holds the slots may be too small for the accounts.
  return {count, count >= accounts};
}

int chosenCount(Key k, int proposal) {
  if (k.character() >= '1' && k.character() <= '9') return k.character() - '0';
  if (k == Key('0')) return 10;
  return proposal;
}

}  // namespace

int accountCountForSlot(int neededSlot) {
  // Counting down makes the first count that fits the largest one. A needed slot of 300 requires a
  // slotLimitFor of at least 302.
  for (int count = kMaxAccounts; count >= 1; --count)
    if (slotLimitFor(count) - kReservedWorkSlots >= neededSlot) return count;
  return 0;
}

RefusedLoadChoice refusedLoadDialog(Run& run, const LoadOutcome& outcome) {
  showMessageBox(run, Box::RefusedLoad);
  setColor(run, 14, 4);
  Proposal p = outcome.result == LoadResult::TooManyAccounts
                   ? showTooManyAccounts(run, outcome.accountIndex)
                   : showTooManySlots(run, outcome.neededSlot);
  // Ten accounts appear as "KSD0", matching the key 0 that chooses ten.
  printAt(run, 15, 38, "KSD" + numberText(p.accountCount % 10));
  // fileCanBeHeld comes from the proposal and does not depend on the key pressed.
  return {chosenCount(waitKey(run), p.accountCount), p.fileCanBeHeld};
}

}  // namespace ksd
