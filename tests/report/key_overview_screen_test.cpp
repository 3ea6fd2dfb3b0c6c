/*
 * Drives the key overview with scripted keystrokes and checks the text and colours left on the
 * display. The Household fixture fills two accounts, open() plays the keys until they run out, and
 * the checks then read the rows, counted from 1, with the first key row at row 4. A test may set
 * new keys and open again: ledger, budgets and undo history carry over because the fixture owns
 * them, while the screen starts afresh with all accounts and the working month.
 */
#include "report/key_overview_screen.hpp"

#include <gtest/gtest.h>

#include "model/undo_history.hpp"
#include "testkit/model/bookings.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::entry;

// 20.01.27: a Girokonto with food (and a refund), a car repair, a transfer
// to the Sparbuch, a salary due on the 28th and the rent on the 1st.
class Household : public test::HeadlessRun {
 public:
  // Building history from state() works because the base class is constructed before the members.
  // The run gets a plain pointer to it, so the history has to live as long as the fixture and
  // cannot be a local here.
  explicit Household(const std::string& keys) : HeadlessRun(keys, 3, "20.01.27"), history(state()) {
    RunState& s = state();
    s.lastAccountIndex = 1;
    s.currentFileName = "HAUS";
    s.account(0).name = "Girokonto";
    s.account(0).keyTexts['L' - 'A'] = "Lebensmittel ";
    s.account(0).keyTexts['A' - 'A'] = "Auto ";
    s.account(0).carryForward() = entry("31.12.26", 42000, "Übertrag", "");
    book(0, "15.12.26", -15000, "Supermarkt", "L");
    book(0, "02.01.27", -8450, "Supermarkt", "L");
    book(0, "06.01.27", 1299, "Rückgabe", "L");
    // One half of a transfer, with its counterpart in the Sparbuch on the same date. Both halves
    // stay out of the key rows and the totals and appear in the line below the table.
    book(0, "10.01.27", -20000, "# Sparbuch", "U");
    book(0, "18.01.27", -31000, "Werkstatt", "A");
    test::addStanding(s, 0, entry("28.01.27", 260000, "Gehalt", "G12"));
    test::addStanding(s, 0, entry("01.02.27", -95000, "Miete", "M12"));
    s.account(1).name = "Sparbuch";
    s.account(1).keyTexts['Z' - 'A'] = "Zinsen ";
    book(1, "10.01.27", 20000, "# Girokonto", "U");
    book(1, "15.01.27", 1250, "Zinsen", "Z");
    run().history = &history;
  }
  void book(int account, const std::string& date, int64_t amount, const std::string& text,
            const std::string& key) {
    test::book(state(), account, entry(date, amount, text, key));
  }
  void open() {
    // True means the keys ran out while the screen was still waiting for input, so a script passed
    // to open() must not close the screen with ESC.
    EXPECT_TRUE(runUntilKeysEnd([](Run& r) { keyOverviewScreen(r); }));
  }

  UndoHistory history;
};

TEST(KeyOverviewScreen, OneRowPerKeyWithTotalsTransfersAndTheBalanceAhead) {
  Household h("");
  h.open();
  EXPECT_EQ(h.row(1),
            "GESAMT  : HAUS.KTO                 Januar 2027     Kategorien  Datum   20.01.27 ");
  EXPECT_EQ(h.row(2),
            "Schlüssel  Einnahmen Ausgaben Vormonat  Änd. Änderung   Budget     Rest Anteil  ");
  EXPECT_EQ(h.row(4),
            "A Auto                -310.00                 -310.00                   ████████");
  // The refund is netted: -84.50 + 12.99 = -71.51. Against -150.00 in December that is 78.49
  // better, or 52 percent. The bar is scaled to the largest spending: 71.51 of 310.00 is 1.8 of 8
  // cells, drawn as two.
  EXPECT_EQ(h.row(5),
            "L Lebensmit            -71.51  -150.00  +52%    78.49                   ██      ");
  EXPECT_EQ(h.row(6),
            "Z Zinsen       12.50                            12.50                           ");
  EXPECT_EQ(h.bg(4, 1), 1) << "the first row is selected";
  EXPECT_EQ(h.fg(5, 25), 4) << "expenses in red";
  // Expenses are 310.00 + 71.51 = 381.51. The change compares the nets: 12.50 - 381.51 + 150.00 =
  // -219.01, which is 146 percent of 150.00.
  EXPECT_EQ(h.row(22),
            "Summe          12.50  -381.51  -150.00 -146%  -219.01                           ");
  EXPECT_EQ(h.text(23, 2, 51), "Zwischen Konten umgebucht:  ein 200.00   aus 200.00");
  // 420 - 150 - 84.50 + 12.99 - 200 - 310 = -311.51 now; +2600 on the 28th,
  // and 212.50 in the Sparbuch.
  EXPECT_EQ(h.text(24, 2, 79),
            "Monatsende voraussichtlich 2500.99   tiefster Stand -311.51 am 20.01. (Konto 1)");
  EXPECT_EQ(h.text(25, 1, 11), "ESC=Zurück ");
}

TEST(KeyOverviewScreen, BudgetsAreSetUndoneAndRedone) {
  // After B comes the key letter, where ENTER takes the one of the selected row, and then the
  // amount. DOWN selects L, so 250 goes to L and 950,00 to M; U takes back just the last of the
  // two.
  Household h("DOWN B ENTER \"250\" ENTER B M \"950,00\" ENTER U");
  h.open();
  EXPECT_EQ(h.state().budgets.amounts.monthly['L' - 'A'], 25000);
  EXPECT_EQ(h.state().budgets.amounts.monthly['M' - 'A'], 0) << "undone";
  EXPECT_TRUE(h.shown("Budget je Monat für  L :", 25));
  EXPECT_EQ(h.text(5, 54, 18), "   250.00   178.49");
  // With a budget the bar measures the spending against it: 71.51 of 250.00 is 2.3 of 8 cells,
  // drawn as two and a half.
  EXPECT_EQ(h.text(5, 73, 8), "██▌     ");
  EXPECT_TRUE(h.shown("Rückgängig: Budget M", 25));
  // The redo is pressed in a newly opened screen, so it works only if the undone step is kept in
  // the history and not in the screen.
  h.setKeys("R");
  h.open();
  EXPECT_EQ(h.state().budgets.amounts.monthly['M' - 'A'], 95000);
  // The rent has a line now: nothing booked, the budget all left.
  EXPECT_EQ(h.text(7, 1, 2), "M ");
  // The standing rent of 1 February is not counted as spent in January, so the rest equals the
  // budget.
  EXPECT_EQ(h.text(7, 54, 18), "   950.00   950.00");
  EXPECT_TRUE(h.state().budgets.changed());
}

TEST(KeyOverviewScreen, PeriodsAccountsAndTheSearchListOfAKey) {
  Household h("LEFT");
  h.open();
  EXPECT_EQ(h.text(1, 36, 13), "Dezember 2026");
  EXPECT_EQ(h.text(4, 1, 30), "L Lebensmit           -150.00 ");
  h.setKeys("J");
  h.open();
  // The opening before this one ended in December 2026. Seeing 2027 here shows that the period was
  // not remembered.
  EXPECT_EQ(h.text(1, 36, 9), "Jahr 2027");
  EXPECT_EQ(h.text(2, 30, 9), "  Vorjahr");
  h.setKeys("K K");
  h.open();
  EXPECT_EQ(h.text(1, 1, 11), " 2 Sparbuch");
  EXPECT_EQ(h.text(4, 1, 20), "Z Zinsen       12.50");
  EXPECT_EQ(h.text(23, 2, 49), "Zwischen Konten umgebucht:  ein 200.00   aus 0.00");
  // ENTER on the food line lists its bookings of January in the search.
  h.setKeys("DOWN ENTER");
  h.open();
  EXPECT_EQ(h.text(1, 1, 12), " 1 Girokonto");
  EXPECT_EQ(h.text(1, 67, 13), "01.27 - 01.27");
  // The two are the purchase of 84.50 and its refund; the December purchase lies outside the range
  // 01.27 to 01.27.
  EXPECT_TRUE(h.shown("   2  Buchungen", 24));
}

TEST(KeyOverviewScreen, MoreKeysThanRowsArePaged) {
  Household h("PGDN");
  // B gets 1.00 and U 20.00. These lines under U count as spending although the transfers use the
  // same letter, because their text has no "#" and names no account.
  for (int k = 0; k < 20; ++k)  // B..U, the larger the later: U first
    h.book(1, "16.01.27", -100 * (k + 1), "Posten", std::string(1, static_cast<char>('B' + k)));
  h.open();
  EXPECT_TRUE(h.shown("weiter .....", 21)) << "the first page says more follow";
  // 23 lines: A, L (with its 11.00), U..E on the first page; D, C, B and
  // the income Z on the second, D selected.
  EXPECT_EQ(h.text(4, 1, 2), "D ");
  EXPECT_EQ(h.bg(4, 1), 1);
  EXPECT_EQ(h.text(7, 1, 2), "Z ");
  EXPECT_EQ(h.text(8, 1, 2), "  ");
  EXPECT_EQ(h.text(22, 1, 5), "Summe");
}

TEST(KeyOverviewScreen, BalanceAheadPerAccount) {
  Household h("V");
  h.open();
  EXPECT_EQ(h.row(2),
            "Nr Konto             heute   31.01.   28.02.   31.03.   30.04.  tiefst. am      ");
  // January adds the salary: -311.51 + 2600.00 = 2288.49. Later months add the salary and take off
  // the rent, 1650.00 in all, which gives 3938.49 for February.
  EXPECT_EQ(h.row(4),
            " 1 Girokonto       -311.51  2288.49  3938.49  5588.49  7238.49  -311.51 20.01.  ");
  EXPECT_EQ(h.fg(4, 3), 4);
  EXPECT_EQ(h.text(5, 1, 26), " 2 Sparbuch         212.50");
}

TEST(KeyOverviewScreen, GDrawsTheBarsOnTheGraphicsScreen) {
  Household h("DOWN B ENTER \"50\" ENTER G");
  h.open();
  const GraphicsScreen& g = h.platform().graphics;
  // Row 3: the car, 310.00 of the largest 310.00: the whole width in blue.
  EXPECT_EQ(g.pixel(120, 2 * 14 + 6), 1);
  // The bars start at x = 112 and are at most 448 pixels wide, so the full one reaches about x =
  // 560 and 555 is still inside it.
  EXPECT_EQ(g.pixel(555, 2 * 14 + 6), 1);
  // Row 4: food, 71.51 against the budget of 50.00: red, with the budget mark.
  EXPECT_EQ(g.pixel(120, 3 * 14 + 6), 4);
  // The budget mark stands at 112 + 50 * 448 / 310 = 184, inside the red bar, which ends near 215.
  // The next check looks at 218, just past that end.
  EXPECT_EQ(g.pixel(112 + 50 * 448 / 310, 3 * 14 + 6), 15);
  EXPECT_NE(g.pixel(112 + 72 * 448 / 310 + 2, 3 * 14 + 6), 4);
}

TEST(KeyOverviewScreen, AnUnreadableBudgetFileIsSaidOnce) {
  Household h("");
  h.state().budgets.unreadable = true;
  h.open();
  EXPECT_TRUE(h.shown("Budgetdatei HAUS.BUD  nicht lesbar"));
}

TEST(KeyOverviewScreen, ExportAndPrintout) {
  Household h("A \"kat\" ENTER P ENTER \"Januar\" ENTER");
  h.open();
  const std::string file = h.dir().read("KAT.DAT");
  // The file holds code page 437 bytes, where 0xDB is the full block that the screen checks write
  // as a Unicode character. The blanks after the bar are cut off before the line end.
  EXPECT_NE(file.find("L Lebensmit            -71.51  -150.00  +52%    78.49" +
                      std::string(19, ' ') + "\xDB\xDB\r\n"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find("Zwischen Konten umgebucht:  ein 200.00   aus 200.00\r\n"),
            std::string::npos);
  const std::string printed = h.printed();
  EXPECT_NE(printed.find("K A T E G O R I E N"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Blatt  1"), std::string::npos);
  EXPECT_NE(printed.find("Januar"), std::string::npos);
}

}  // namespace
}  // namespace ksd
