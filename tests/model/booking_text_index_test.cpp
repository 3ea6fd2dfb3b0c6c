#include "model/booking_text_index.hpp"

#include <gtest/gtest.h>

#include "testkit/model/bookings.hpp"

namespace ksd::test {
namespace {

TEST(BookingTextIndex, OffersTheLatestLongerTextOfThePrefixIgnoringCase) {
  BookingTextIndex index;
  index.add("Wohngeld");
  index.add("Wochenmarkt");
  index.add("Zinsen");
  const struct {
    const char* typed;
    const char* offered;
  } cases[] = {
      {"Wo", "Wochenmarkt"}, {"WOH", "Wohngeld"}, {"wochenmarkt", ""},
      {"Wochenmarkt ", ""},  {"Xy", ""},          {"zin", "Zinsen"},
  };
  for (const auto& c : cases) EXPECT_EQ(index.complete(c.typed), c.offered) << c.typed;

  index.add("Wohngeld");  // booked again: now the latest
  EXPECT_EQ(index.complete("Wo"), "Wohngeld");
}

TEST(BookingTextIndex, ATextStaysWhileALineHoldsIt) {
  BookingTextIndex index;
  index.add("Miete");
  index.add("MIETE");  // the same text in other capitals counts as one
  index.remove("Miete");
  EXPECT_EQ(index.complete("Mi"), "Miete");
  index.remove("miete");
  EXPECT_EQ(index.complete("Mi"), "");
  EXPECT_EQ(index.distinctTexts(), 0u);
}

TEST(BookingTextIndex, LedgerOperationsKeepIt) {
  RunState s = emptyState(1);
  for (const char* text : {"Miete", "Markt", "Lohn", "Zinsen"})
    book(s, 0, entry("01.03.95", -100, text));
  Account& a = s.account(0);
  removeEntry(s, 0, EntryList::Ledger, kFirstLedgerSlot + 1);  // Markt
  EXPECT_EQ(a.textIndex.complete("Ma"), "");
  foldIntoCarryForward(s, 0, 1);  // Miete goes into the carry-forward
  EXPECT_EQ(a.textIndex.complete("Mi"), "");
  replaceLineText(s, 0, kFirstLedgerSlot, "Lohnsteuer");
  EXPECT_EQ(a.textIndex.complete("Lo"), "Lohnsteuer");
  EXPECT_EQ(a.textIndex.complete("Zi"), "Zinsen");
  EXPECT_EQ(a.textIndex.distinctTexts(), 2u);

  // A full account folds its 50 oldest lines, and their texts with them.
  RunState full = emptyState(10);
  const int fullAt = full.slotLimit - 1;
  for (int slot = kFirstLedgerSlot; slot < fullAt; ++slot)
    book(full, 0, entry("01.03.95", -1, slot <= 60 ? "Alt" : "Neu"));
  EXPECT_EQ(full.account(0).textIndex.complete("Al"), "Alt");
  book(full, 0, entry("02.03.95", -1, "Neu"));
  EXPECT_EQ(full.account(0).textIndex.complete("Al"), "");
  EXPECT_EQ(full.account(0).textIndex.complete("Ne"), "Neu");

  markTextIndexesStale(full);
  EXPECT_EQ(full.account(0).bookingTexts().distinctTexts(), 1u);
}

// An opened file's index is built when first read; what was booked
// meanwhile ranks as it would have in an index kept all along.
TEST(BookingTextIndex, AStaleIndexAnswersAsAKeptOne) {
  RunState kept = emptyState(1);
  for (const char* text : {"Miete", "Mittag", "Lohn"}) book(kept, 0, entry("01.03.95", -1, text));
  RunState opened = kept;
  markTextIndexesStale(opened);
  EXPECT_TRUE(opened.account(0).textIndex.stale());
  for (RunState* s : {&kept, &opened}) {
    // Dated before the others, so its line stands first; booked last.
    book(*s, 0, entry("01.01.95", -1, "Miete"));
    removeEntry(*s, 0, EntryList::Ledger, s->account(0).lastSlot);  // Lohn
  }
  for (const RunState* s : {&kept, &opened}) {
    const BookingTextIndex& index = s->account(0).bookingTexts();
    EXPECT_EQ(index.complete("Mi"), "Miete");
    EXPECT_EQ(index.complete("Lo"), "");
    EXPECT_EQ(index.distinctTexts(), 2u);
  }
}

}  // namespace
}  // namespace ksd::test
