/*
 * Shows what was booked when the file was opened, as one row in the main menu and as a list with
 * pages. The list is built once from the recorded bookings: reportRows adds the account headings,
 * and currentSlotsOf gives each booking's present place in its ledger, or 0 if it is gone. Both
 * results refer to bookings by their index in `booked`, so that vector must not change while the
 * screen is open.
 */
#include "app/opening_report.hpp"

#include <algorithm>
#include <string>

#include "ledger/draw_ledger.hpp"
#include "ledger/ledger_rows.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kFirstListRow = 4;
// Rows 4 to 23, which leaves row 24 for the summary and row 25 for the keys.
constexpr int kPageLines = 20;

// One row of the list: an account's heading, or booking `index`.
struct ReportRow {
  int account = 0;
  // -1 marks a heading.
  int index = -1;
};

std::vector<ReportRow> reportRows(const std::vector<DueBooking>& booked) {
  std::vector<ReportRow> rows;
  for (size_t i = 0; i < booked.size(); ++i) {
    const int account = booked[i].account;
    // A heading is added wherever the account differs from that of the booking before. Bookings of
    // accounts 0, 0 and 2 give five rows: heading, two bookings, heading, booking.
    if (i == 0 || booked[i - 1].account != account) rows.push_back({account, -1});
    rows.push_back({account, static_cast<int>(i)});
  }
  return rows;
}

void drawHeading(Run& run, int row, int account) {
  setColor(run, 1, 7);
  printAt(run, row, 15, numberText(account + 1) + run.state.account(account).name);
}

void drawBooking(Run& run, int row, const EntrySlot& line, int slot) {
  // The number shown is the line's present one in the ledger, which may have changed since it was
  // booked; a deleted line gets 0.
  drawListLine(run, row, slot > 0 ? slot - kCarryForwardSlot : 0, line, kListBackground);
  if (slot == 0) {
    setForeground(run, 4);
    printAt(run, row, 72, cp("gelöscht"));
  }
}

std::string bookingsWord(size_t count) {
  return count == 1 ? "Buchung" : "Buchungen";
}

// The sums leave out what was deleted since: they add up what stands.
void drawSummary(Run& run, const std::vector<DueBooking>& booked, const std::vector<int>& slots,
                 bool more) {
  setColor(run, 1, 7);
  // Sums appear on the last page only; earlier pages just say that more follows.
  if (more) {
    printAt(run, 24, 22, cp("weiter ....."));
    return;
  }
  int64_t income = 0;
  int64_t expense = 0;
  for (size_t i = 0; i < booked.size(); ++i) {
    const int64_t amount = booked[i].line.amount;
    if (slots[i] != 0) (amount > 0 ? income : expense) += amount;
  }
  // The count covers all bookings, also the deleted ones that the sums skip.
  printAt(
      run, 24, 2,
      maskNumber(static_cast<int64_t>(booked.size()), "####") + "  " + bookingsWord(booked.size()));
  if (income != 0) showAmount(run, 24, 49, income);
  if (expense != 0) showAmount(run, 24, 60, expense);
}

void drawPage(Run& run, const std::vector<DueBooking>& booked, const std::vector<ReportRow>& rows,
              const std::vector<int>& slots, int pageEnd) {
  drawLedger(run, 0, 0, LedgerMode::SearchFrame);
  setColor(run, 10, 0);
  blankRow(run, 1);
  setForeground(run, 15);
  printAt(run, 1, 2, run.state.currentFileName + cp(".KTO   Beim Öffnen gebucht"));
  printAt(run, 1, 64, cp("Datum   ") + run.state.workingDate);
  setColor(run, 6, 7);
  printAt(run, 2, 72, cp("Bemerkung"));
  int row = kFirstListRow;
  // `pageEnd` is the row after the last one shown, so a page holds the 20 rows before it, or fewer
  // if the list is shorter.
  for (int i = std::max(0, pageEnd - kPageLines); i < pageEnd; ++i, ++row) {
    const ReportRow& r = rows[static_cast<size_t>(i)];
    if (r.index < 0) {
      drawHeading(run, row, r.account);
    } else {
      const auto at = static_cast<size_t>(r.index);
      drawBooking(run, row, booked[at].line, slots[at]);
    }
  }
  drawSummary(run, booked, slots, pageEnd < static_cast<int>(rows.size()));
  setColor(run, 12, 0);
  printAt(run, 25, 2, cp("ESC = Hauptmenü        PgUp  PgDn = Blättern"));
}

}  // namespace

void drawOpeningReportRow(Run& run, const std::vector<DueBooking>& booked) {
  if (booked.empty()) return;
  setColor(run, 14, 7);
  printAt(run, 23, 10,
          cp("Beim Öffnen gebucht:  ") + std::to_string(booked.size()) + " " +
              bookingsWord(booked.size()) + cp("   > F 6 < = anzeigen"));
}

void openingReportScreen(Run& run, const std::vector<DueBooking>& booked) {
  const std::vector<ReportRow> rows = reportRows(booked);
  const std::vector<int> slots = currentSlotsOf(run.state, booked);
  const int count = static_cast<int>(rows.size());
  // With 45 rows the page ends at 20, 40 and 45 going down, and at 25 and 20 going back up. The
  // last page is thus a full one that repeats some rows, and a list of under 20 rows stays at its
  // own count.
  int pageEnd = std::min(count, kPageLines);
  for (;;) {
    drawPage(run, booked, rows, slots, pageEnd);
    const Key k = waitKey(run);
    if (k == key::esc()) return;
    if (k == key::pgDn()) pageEnd = std::min(count, pageEnd + kPageLines);
    if (k == key::pgUp()) pageEnd = std::min(count, std::max(kPageLines, pageEnd - kPageLines));
  }
}

}  // namespace ksd
