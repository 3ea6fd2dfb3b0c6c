#include <gtest/gtest.h>

#include <string>

#include "ledger/edit_entries.hpp"
#include "ledger/enter_entries.hpp"
#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

// Amount, date, key and repetitions of a booking, up to its text field.
constexpr const char* kUpToText = R"("-5" ENTER ENTER ENTER ENTER )";

LedgerRun withHistory() {
  LedgerRun h;
  h.book(0, "01.03.95", -2000, "Wohngeld");
  h.book(0, "02.03.95", -1500, "Wochenmarkt");
  h.book(1, "03.03.95", -100, "Woanders");  // another account's text is not offered
  return h;
}

std::string bookedText(const std::string& textKeys) {
  LedgerRun h = withHistory();
  h.play(std::string(kUpToText) + textKeys + " ENTER ENTER ENTER",
         [](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  return h.line(0, h.lineCount(0)).text;
}

TEST(BookingTextCompletion, TabTakesTheOfferEnterOnlyWhatWasTyped) {
  const struct {
    const char* keys;
    const char* stored;
  } cases[] = {
      {R"("Wo" TAB)", "Wochenmarkt"},
      {R"("woh" TAB)", "Wohngeld"},
      {R"("Wo" TAB "  Mai")", "Wochenmarkt  Mai"},
      {R"("Wo")", "Wo"},
      {R"("W" TAB)", "W "},    // under two characters nothing is offered
      {R"("Xy" TAB)", "Xy "},  // nothing begins so: tab types a blank as ever
  };
  for (const auto& c : cases) EXPECT_EQ(bookedText(c.keys), c.stored) << c.keys;
}

TEST(BookingTextCompletion, TheOfferStandsDimAfterTheCursorAndGoesWithTheNextKey) {
  LedgerRun h = withHistory();
  h.play(std::string(kUpToText) + R"("Wo")",
         [](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  EXPECT_EQ(h.text(24, 27, 13), "Wo▄chenmarkt_");
  EXPECT_EQ(h.fg(24, 30), 8);
  EXPECT_EQ(h.fg(24, 27), 13);
  EXPECT_EQ(h.fg(24, 39), 9);  // the field's underline goes on after it

  h.play(std::string(kUpToText) + R"("Wo" "x")",
         [](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  EXPECT_EQ(h.text(24, 27, 6), "Wox▄__");
}

TEST(BookingTextCompletion, APresetIsNotCompletedAndTheKeyAndAmountStay) {
  LedgerRun h = withHistory();
  h.account(0).keyTexts[22] = "Wo";  // key W
  h.play(R"("-5" ENTER ENTER w ENTER)",
         [](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  EXPECT_EQ(h.text(24, 27, 4), "Wo▄_");

  h.play(R"("-5" ENTER ENTER w ENTER BKSP "o" TAB ENTER ENTER ENTER)",
         [](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  const EntrySlot& booked = h.line(0, h.lineCount(0));
  EXPECT_EQ(booked.text, "Wochenmarkt");
  EXPECT_EQ(booked.key, "W");
  EXPECT_EQ(booked.amount, -500);
}

TEST(BookingTextCompletion, TheChangeDialogOffersTextsToo) {
  LedgerRun h = withHistory();
  // Line 1 (Wohngeld): date kept, the text emptied and typed anew, key and amount kept.
  h.play(R"("1" ENTER ENTER DEL "Woc" TAB ENTER ENTER ENTER ENTER)",
         [](auto& run) { changeEntries(run, 0, LedgerMode::Ledger, 68); });
  EXPECT_EQ(h.line(0, 1).text, "Wochenmarkt");
  EXPECT_EQ(h.account(0).bookingTexts().complete("Woh"), "");
}

}  // namespace
}  // namespace ksd::test
