/*
 * Shows and edits the preset text an account keeps for each booking key letter. Both entry points
 * switch to text page 1, run a loop that redraws the whole table before every key wait, and switch
 * back to page 0 on leaving. The picking loop only reads the texts, while the editing loop writes
 * them into the account in the run state.
 */
#include "ledger/key_text_screen.hpp"

#include <string>
#include <utility>

#include "ledger/ledger_rows.hpp"
#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// A key text holds 27 characters and a blank, so that a taken preset goes on
// after a blank in the booking text.
constexpr size_t kKeyTextLength = 27;

void drawKeyTexts(Run& run, int account) {
  setColor(run, 14, 1);
  clearScreen(run);
  printAt(run, 1, 11, cp("B u c h u n g s s c h l ü s s e l     T e x t v o r g a b e"));
  setForeground(run, 11);
  const Account& a = run.state.account(account);
  printAt(run, 3, 20, std::to_string(account + 1).insert(0, 1, ' ') + "  " + a.name);
  for (int j = 0; j < kKeyLetters; ++j) {
    // Thirteen letters fill each column: M (j = 12) lands on row 17 at column 2, N (j = 13) starts
    // again on row 5 at column 41.
    const int row = 5 + j % 13;
    const int col = j < 13 ? 2 : 41;
    setForeground(run, 15);
    printAt(run, row, col, std::string(1, static_cast<char>('A' + j)) + " =");
    setForeground(run, 10);
    printAt(run, row, col + 4, a.keyTexts[static_cast<size_t>(j)]);
  }
  setForeground(run, 12);
}

Key pickOnPage(Run& run, int account) {
  for (;;) {
    drawKeyTexts(run, account);
    printAt(run, 22, 20, cp("Bitte wählen      A   bis   Z     oder  -"));
    const Key k = upperKey(waitKey(run));
    if (isKeyLetter(k) || k == Key('-')) return k;
    if (k == key::esc()) return Key('-');
  }
}

// L alone, in either case, clears the text, so a preset cannot consist of just that letter. Empty
// input keeps the old one.
std::string newKeyText(std::string_view typed, const std::string& old) {
  if (cp437Upper(typed) == "L") return {};
  if (typed.empty()) return old;
  // The cut comes before the blank is added, so the stored text has at most 28 characters.
  return sanitizeText(typed).substr(0, kKeyTextLength) + " ";
}

void editKeyText(Run& run, int account, char letter) {
  std::string& text = run.state.account(account).keyTexts[static_cast<size_t>(letter - 'A')];
  const std::string letterPrefix = std::string(1, letter) + " = ";
  const std::string oldPrompt = cp("Belegung  Alt                    :  ");
  const std::string newPrompt = cp("Belegung  Neu   ( L = Löschen )  :  ");
  setForeground(run, 7);
  printAt(run, 22, 5, oldPrompt);
  setForeground(run, 15);
  print(run, letterPrefix);
  setForeground(run, 12);
  print(run, text);
  setForeground(run, 7);
  printAt(run, 23, 5, newPrompt);
  setForeground(run, 15);
  print(run, letterPrefix);
  setForeground(run, 12);
  const int inputCol = 5 + static_cast<int>(newPrompt.size() + letterPrefix.size());
  std::string typed = newKeyText(lineInput(run, "", 23, inputCol), text);
  // Leaving before the step is opened keeps an unchanged text from becoming an undo step.
  if (typed == text) return;
  EditStep step(run, account);
  step.setLabel(cp("Tastentext ") + letter);
  text = std::move(typed);
  run.state.noteChange(account);
}

// Stepping writes through the reference, so the caller's account moves too. Any key that is
// neither a letter nor left or right ends the loop, not just ENTER.
void editOnPage(Run& run, int& account) {
  for (;;) {
    drawKeyTexts(run, account);
    printAt(run, 20, 15, cp("Welchen Buchstaben neu belegen   > ENTER < = Ende"));
    showArrowHint(run, 3);
    const Key k = upperKey(waitKey(run));
    if (k == key::left() || k == key::right()) {
      account = stepSelection(run, k, account);
    } else if (isKeyLetter(k)) {
      editKeyText(run, account, k.character());
    } else {
      return;
    }
  }
}

}  // namespace

Key pickKeyLetter(Run& run, int account) {
  selectTextPage(run, 1);
  const Key letter = pickOnPage(run, account);
  selectTextPage(run, 0);
  return letter;
}

void editKeyTexts(Run& run, int& account) {
  selectTextPage(run, 1);
  editOnPage(run, account);
  selectTextPage(run, 0);
}

}  // namespace ksd
