/*
 * Runs the account list as a loop: each pass redraws the screen, lets the user choose a row and an
 * action, and then renames, creates or deletes an account in the RunState, so that the next pass
 * shows the result. Changes stay in memory and are marked with noteChange. Both actions open an
 * EditStep before they touch the state, and leave without one when the user gives no name or does
 * not confirm.
 */
#include "app/accounts_list.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/screen.hpp"
#include "ui/status_box.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kFirstRow = 9;
constexpr size_t kNameLength = 50;

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

void drawList(Run& run) {
  const RunState& s = run.state;
  drawStatusBox(run);
  setBackground(run, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  setForeground(run, 12);
  printAt(run, 25, 6,
          cp("ESC  =  H a u p t m e n u e           ") + cp("Mit  Cursor - Tasten  auswählen"));
  setColor(run, 0, 7);
  printAt(run, 7, 9, cp("Nr.     K o n t o b e z e i c h n u n g"));
  for (int i = 0; i < s.accountCountSetting; ++i) {
    setForeground(run, 14);
    printAt(run, kFirstRow + i, 8, maskNumber(i + 1, "##"));
    setForeground(run, 4);
    printAt(run, kFirstRow + i, 17, s.account(i).name);
  }
  // The index counts from 0: with last = 2 the lines offer "1 - 3" for existing accounts and 4 for
  // a new one.
  const int last = s.lastAccountIndex;
  setForeground(run, 1);
  printAt(run, 20, 9,
          cp("Kontobezeichnung  ändern     1  - ") + numberText(last + 1) + cp("  +  > ENTER <"));
  if (last < s.accountCountSetting - 1)
    printAt(run, 21, 9,
            cp("Neues  Konto  eröffnen            ") + numberText(last + 2) + cp("  +  > ENTER <"));
  if (last > 0)
    printAt(run, 22, 9,
            cp("Konto  löschen               1  - ") + numberText(last + 1) + cp("  +   >  L  <"));
}

// The 50 blanks are printed before the name, so nothing of a longer earlier text stays visible
// behind it.
void drawMarkedRow(Run& run, int row, int frameFg, int frameBg, int nameFg) {
  setColor(run, frameFg, frameBg);
  printAt(run, kFirstRow + row, 16, ">" + std::string(kNameLength, ' ') + "<");
  setForeground(run, nameFg);
  printAt(run, kFirstRow + row, 17, run.state.account(row).name);
}

void drawSelected(Run& run, int row) {
  drawMarkedRow(run, row, 12, 0, 11);
}

// One leading blank plus 51 padded cells cover the same 52 cells as the marked row, which erases
// both the ">" and the "<".
void drawUnselected(Run& run, int row) {
  setColor(run, 4, 7);
  printAt(run, kFirstRow + row, 16, " " + padded(run.state.account(row).name, kNameLength + 1));
}

// The rows the cursor reaches: the existing accounts and the first free one.
int lastReachableRow(const RunState& s) {
  // With 3 accounts in 10 places this is row 3, the first free one; with all 10 in use it stays at
  // row 9.
  return std::min(s.lastAccountIndex + 1, s.accountCountSetting - 1);
}

// Wraps at both ends: with last = 3, a step down from row 3 gives 0 and a step up from row 0 gives
// 3.
int moved(int row, int step, int last) {
  row += step;
  if (row < 0) return last;
  if (row > last) return 0;
  return row;
}

enum class ListAction { Leave, Edit, Delete };

struct Choice {
  ListAction action = ListAction::Leave;
  int row = 0;
};

// The row is unmarked after every key, so the list is left without a marked row on return. L
// counts only on an existing account while more than one is left; otherwise it is ignored like an
// unknown key.
Choice chooseRow(Run& run) {
  const RunState& s = run.state;
  const int last = lastReachableRow(s);
  int row = 0;
  for (;;) {
    drawSelected(run, row);
    const Key k = waitKey(run);
    drawUnselected(run, row);
    if (k == key::up())
      row = moved(row, -1, last);
    else if (k == key::down())
      row = moved(row, 1, last);
    else if (k == key::esc())
      return {ListAction::Leave, row};
    else if (k == key::enter())
      return {ListAction::Edit, row};
    else if ((k == Key('L') || k == Key('l')) && row <= s.lastAccountIndex &&
             s.lastAccountIndex > 0)
      return {ListAction::Delete, row};
  }
}

void editName(Run& run, int row) {
  RunState& s = run.state;
  setForeground(run, 0);
  printAt(run, 21, 17, cp("KONTOBEZEICHNUNG  eingeben  ( max. 50 Zeichen )"));
  // The field starts empty and holds what can be stored: the old name would
  // show through the new one. Its cells keep the colours of the marked row.
  drawMarkedRow(run, row, 4, 11, 0);
  printAt(run, kFirstRow + row, 17,
          std::string(std::min(s.account(row).name.size(), kNameLength), ' '));
  std::string name =
      accountNameFromInput(lineInput(run, "", kFirstRow + row, 17, static_cast<int>(kNameLength)));
  // Without a usable name nothing changes: an existing account keeps its name and no new one is
  // created.
  if (name.empty()) return;
  EditStep step(run, row);
  // The label must be built before lastAccountIndex moves, because the comparison with it tells a
  // new account from a renamed one.
  step.setLabel((row == s.lastAccountIndex + 1 ? "Neues Konto Nr. " : "Kontobezeichnung Nr. ") +
                std::to_string(row + 1));
  s.account(row).name = name;
  if (row == s.lastAccountIndex + 1) s.lastAccountIndex = row;
  s.noteChange(row);
}

void confirmDelete(Run& run, int row) {
  drawMarkedRow(run, row, 4, 11, 0);
  setColor(run, 1, 7);
  printAt(run, 21, 20, cp("Konto   Nr. ") + numberText(row + 1) + cp("  wirklich  löschen   ??"));
  setForeground(run, 4);
  printAt(run, 23, 20, cp("> ESC <  =  Nein      > ENTER <  =  Ja"));
  // Any key other than ENTER keeps the account, not just ESC.
  if (waitKey(run) != key::enter()) return;
  EditStep step(run, row);
  // Deleting moves all later accounts as well, so the step has to cover more than this row.
  step.touchesFrom(row);
  step.setLabel(cp("Konto löschen Nr. ") + std::to_string(row + 1));
  deleteAccount(run.state, row);
}

}  // namespace

std::string accountNameFromInput(std::string_view input) {
  std::string name = sanitizeText(input);
  // A blank is code 32 and goes too. The cast matters for umlauts: "Ä" is 142 in code page 437 and
  // would be negative as a signed char, so it would be stripped.
  size_t first = 0;
  while (first < name.size() && static_cast<unsigned char>(name[first]) < 33) ++first;
  name.erase(0, first);
  if (name.size() > kNameLength) name.resize(kNameLength);
  return name;
}

void deleteAccount(RunState& state, int index) {
  const int last = state.lastAccountIndex;
  // The last remaining account cannot be deleted, so lastAccountIndex does not fall below 0 here.
  if (index < 0 || index > last || last == 0) return;
  // Swapping keeps every account's tables at the run's dimensions.
  for (int i = index; i < last; ++i) std::swap(state.account(i), state.account(i + 1));
  state.account(last).reset();
  state.lastAccountIndex = last - 1;
  // Every account from the deleted one on now holds other tables.
  for (int i = index; i <= last; ++i) state.noteChange(i);
}

void accountsList(Run& run) {
  for (;;) {
    drawList(run);
    Choice choice = chooseRow(run);
    if (choice.action == ListAction::Leave) return;
    clearRows(run, 20);
    if (choice.action == ListAction::Edit)
      editName(run, choice.row);
    else
      confirmDelete(run, choice.row);
  }
}

}  // namespace ksd
