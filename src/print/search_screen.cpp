/*
 * Runs an interactive search over one account's bookings, drawing directly on the text screen and
 * reading single keys. One SearchState carries the period, the criterion, the result slots and the
 * paging position, and each drawing is made from it. A pass draws that state, waits for a key and
 * lets the key change it, so an action becomes visible at the start of the next pass. The period
 * has to be set before a criterion is searched, because setting it clears the criterion and finds
 * the slots the search runs over. The caller's account number is brought up to date after every
 * pass.
 */
#include "print/search_screen.hpp"

#include <algorithm>

#include "ledger/booking_key.hpp"
#include "ledger/draw_ledger.hpp"
#include "ledger/ledger_rows.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "print/heading_input.hpp"
#include "print/printed_lists.hpp"
#include "print/printer_check.hpp"
#include "print/search_criteria.hpp"
#include "print/search_list_export.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// Twenty result lines fill rows 4 to 23, which leaves row 24 for the summary and row 25 for keys
// and prompts. A page step of 19 keeps one line of the old page in view: from results 1-20, page
// down shows 20-39.
constexpr int kFirstResultRow = 4;
constexpr int kPageLines = 20;
constexpr int kPageStep = 19;

LedgerMode modeFor(CriterionKind kind) {
  switch (kind) {
    case CriterionKind::Text:
      return LedgerMode::SearchText;
    case CriterionKind::Key:
      return LedgerMode::SearchKey;
    case CriterionKind::Amount:
      return LedgerMode::SearchAmount;
    case CriterionKind::None:
      break;
  }
  return LedgerMode::SearchFrame;
}

// Takes a typed text or key criterion: a trailing "#" turns it round.
void takeCriterion(SearchState& s, CriterionKind kind, std::string criterion) {
  s.criterionKind = kind;
  // "MIETE#" becomes the text "MIETE" with negated set. A lone "#" leaves an empty text with
  // negated set, which still counts as a criterion when the search is repeated on another account.
  s.negated = !criterion.empty() && criterion.back() == '#';
  if (s.negated) criterion.pop_back();
  s.criterionText = std::move(criterion);
}

class SearchScreen {
 public:
  SearchScreen(Run& run, int account)
      : run_(run), s_(openSearchState(run.state.account(account), account)) {}

  int account() const { return s_.searchAccount; }

  void searchKey(const std::string& key, const std::string& start, const std::string& end) {
    // This has to come before takeCriterion, since setPeriod clears the criterion.
    setPeriod(searched(), s_, start, end);
    takeCriterion(s_, CriterionKind::Key, key);
    searchByKey(searched(), s_);
  }

  // One pass: draw, wait, act. False on ESC.
  bool pass() {
    // F1 drops the result: the help box stands over an empty list.
    if (helpRequested_) s_.resultCount = 0;
    draw();
    if (helpRequested_) showMessageBox(run_, Box::SearchHelp);
    const Key k = upperKey(waitKey(run_));
    setColor(run_, 10, 0);
    blankRow(run_, 25);
    helpRequested_ = k == key::f(1);
    if (k == key::esc()) return false;
    act(k);
    if (s_.resultCount > 0) {
      // The paging keys move pageEnd without checking it; this brings it back into range. The
      // minimum is applied last, so a short list wins over the full page: 7 results give 7. With
      // 50 results, page up from 31 gives 12, which is raised to 20.
      s_.pageEnd = std::min(std::max(s_.pageEnd, kPageLines), s_.resultCount);
    }
    return true;
  }

 private:
  // Looked up afresh on each call, so it follows searchAccount after a step to another account.
  const Account& searched() const { return run_.state.account(s_.searchAccount); }

  void draw() {
    drawLedger(run_, s_.searchAccount, 0, modeFor(s_.criterionKind), s_.criterionLabel());
    setColor(run_, 10, 0);
    printAt(run_, 1, 67, monthAndYear(s_.periodStart) + " - " + monthAndYear(s_.periodEnd));
    if (s_.resultCount > 0) drawResults();
    drawSummaryRow();
    setColor(run_, 12, 0);
    printAt(run_, 25, 1,
            cp("ESC=Zurück  T=Text B=Betr. ") + cp("S=Schl.  Z=Zeitr. P=Druck A=Absich.  > F 1 <"));
    showArrowHint(run_, 4);
  }

  void drawResults() {
    const Account& a = searched();
    // pageEnd counts from 1 and names the bottom line: at 45 the page holds results 26 to 45,
    // taken from resultSlots[25] to [44].
    const int first = std::max(1, s_.pageEnd - (kPageLines - 1));
    int row = kFirstResultRow;
    for (int i = first; i <= s_.pageEnd; ++i, ++row) {
      const int slot = s_.resultSlots[static_cast<size_t>(i - 1)];
      drawListLine(run_, row, slot - kCarryForwardSlot, a.slot(slot), kListBackground);
    }
  }

  void drawSummaryRow() {
    setColor(run_, 1, 7);
    if (s_.resultCount < 0) {
      printAt(run_, 24, 2, cp("Suchkriterium oder neuen Zeitraum angeben"));
    } else if (s_.resultCount == 0) {
      printAt(run_, 24, 2, cp("Keine Buchungen gefunden"));
    } else if (s_.pageEnd < s_.resultCount) {
      // The sums appear only once the last result is on screen; until then the row just says that
      // more follows. Income and expense are left out when 0, but their total is shown even then.
      printAt(run_, 24, 22, cp("weiter ....."));
    } else {
      printAt(run_, 24, 2, maskNumber(s_.resultCount, "####") + cp("  Buchungen"));
      if (s_.incomeSum != 0) showAmount(run_, 24, 49, s_.incomeSum);
      if (s_.expenseSum != 0) showAmount(run_, 24, 60, s_.expenseSum);
      showAmount(run_, 24, 71, s_.incomeSum + s_.expenseSum);
    }
  }

  void act(Key k) {
    if (k == key::left() || k == key::right()) return changeAccount(k);
    if (k == Key('Z')) return enterPeriod();
    if (k == Key('T')) return textCriterion(false);
    if (k == Key('S')) return keyCriterion(false);
    if (k == Key('B')) return amountCriterion(false);
    // The keys below work on a found list, so they do nothing before a search or after an empty
    // one.
    if (s_.resultCount <= 0) return;
    if (k == Key('P')) return printList();
    if (k == Key('A')) return writeSearchList(run_, s_);
    if (k == key::up()) s_.pageEnd -= 1;
    if (k == key::down()) s_.pageEnd += 1;
    if (k == key::pgUp()) s_.pageEnd -= kPageStep;
    if (k == key::pgDn()) s_.pageEnd += kPageStep;
    if (k == key::home()) s_.pageEnd = kPageLines;
    if (k == key::end()) s_.pageEnd = s_.resultCount;
  }

  // The same criterion on the neighbouring account, over the same period.
  void changeAccount(Key k) {
    s_.searchAccount = stepSelection(run_, k, s_.searchAccount);
    showMessageBox(run_, Box::PleaseWait);
    s_.resultCount = 0;
    // Slot numbers belong to one account, so the unchanged period dates must be turned into slots
    // of the new account before the search is repeated.
    findPeriodSlots(searched(), s_);
    if (s_.criterionKind == CriterionKind::Text) textCriterion(true);
    if (s_.criterionKind == CriterionKind::Key) keyCriterion(true);
    if (s_.criterionKind == CriterionKind::Amount) amountCriterion(true);
  }

  // One bound on row 25: empty keeps it, a refused input asks again.
  std::string askBound(std::string_view prompt, const std::string& bound, std::string_view day) {
    for (;;) {
      setColor(run_, 11, 0);
      blankRow(run_, 25);
      printAt(run_, 25, 5, cp(prompt) + monthAndYear(bound));
      setForeground(run_, 15);
      const std::string input = lineInput(run_, "", 25, 43);
      if (input.empty()) return bound;
      if (auto accepted = readPeriodBound(input, run_.state.workingDate)) {
        // Only month and year are typed; the day comes from the caller, so "03.95" becomes
        // "01.03.95" as a start and "31.03.95" as an end.
        return std::string(day) + *accepted;
      }
    }
  }

  void enterPeriod() {
    const std::string start =
        askBound("Suche ab  Monat Jahr     ( MM.JJ  )   ", s_.periodStart, "01.");
    const std::string end = askBound("Suche bis  Monat / Jahr   ( MM.JJ  )  ", s_.periodEnd, "31.");
    // Reached even when both inputs were empty, so the criterion is cleared although the bounds
    // stay the same.
    setPeriod(searched(), s_, start, end);
  }

  // Each criterion: unless repeated after an account change, ask for it on
  // row 25; an empty input leaves the previous result as it was.
  void textCriterion(bool repeat) {
    if (!repeat) {
      setColor(run_, 13, 0);
      printAt(run_, 25, 5, cp("Bitte Suchtext eingeben   "));
      setForeground(run_, 15);
      const std::string typed(withoutTrailingBlanks(lineInput(run_, "", 25, 31)));
      if (typed.empty()) return;
      // Capitals are made here because the search compares with the capitalised booking text; a
      // trailing "#" passes through unchanged and is taken off by takeCriterion.
      takeCriterion(s_, CriterionKind::Text, searchCapitals(typed));
    } else if (s_.criterionText.empty() && !s_.negated) {
      return;
    }
    searchByText(searched(), s_);
  }

  void keyCriterion(bool repeat) {
    if (!repeat) {
      const std::string letter = enterBookingKey(run_, 25, s_.searchAccount, "");
      const std::string typed(withoutTrailingBlanks(enterRepetitions(run_, 25, letter)));
      if (typed.empty()) return;
      // The key keeps its case, as keys are compared case-sensitively.
      takeCriterion(s_, CriterionKind::Key, typed);
    } else if (s_.criterionText.empty() && !s_.negated) {
      return;
    }
    searchByKey(searched(), s_);
  }

  void amountCriterion(bool repeat) {
    if (!repeat) {
      setColor(run_, 12, 0);
      printAt(run_, 25, 5, cp("Bitte Suchbetrag eingeben  "));
      setForeground(run_, 15);
      std::string typed = amountCriterionText(lineInput(run_, "", 25, 33));
      if (typed.empty()) return;
      s_.criterionKind = CriterionKind::Amount;
      // The operator stays in the stored text, so "> 10" is available again when the search is
      // repeated on another account.
      s_.criterionText = typed;
    } else if (s_.criterionText.empty()) {
      return;
    }
    searchByAmount(searched(), s_, run_.state.amountScale);
  }

  void printList() {
    // The heading is asked for only after the printer check has returned 0; any other result
    // returns to the list.
    if (printerCheck(run_) != 0) return;
    const std::string heading = headingInput(run_);
    printSearchList(run_, s_, heading);
  }

  Run& run_;
  SearchState s_;
  bool helpRequested_ = false;
};

}  // namespace

namespace {

void runSearchScreen(int& account, SearchScreen& screen) {
  while (screen.pass()) account = screen.account();
  account = screen.account();
}

}  // namespace

void searchScreen(Run& run, int& account) {
  SearchScreen screen(run, account);
  runSearchScreen(account, screen);
}

void searchScreenForKey(Run& run, int& account, const std::string& key, const std::string& start,
                        const std::string& end) {
  SearchScreen screen(run, account);
  // Searching before the first pass means the first drawing already shows the bookings. That
  // drawing comes before the range check in pass, and relies on the search having put pageEnd on
  // the last result.
  screen.searchKey(key, start, end);
  runSearchScreen(account, screen);
}

}  // namespace ksd
