#include "model/booking_text_index.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/cp437.hpp"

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

// Whatever the mix of recent and old texts, the offer is the latest longer
// text of the prefix, as a walk over every text would find it.
TEST(BookingTextIndex, OffersWhatAWalkOverEveryTextFinds) {
  BookingTextIndex index;
  std::map<std::string, std::pair<int, int>> lines;  // text: lines, rank of its latest
  std::mt19937 random(29);
  const std::string letters = "abAB";
  int rank = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (int k = std::uniform_int_distribution<int>(1, 4)(random); k > 0; --k)
      text += letters[std::uniform_int_distribution<size_t>(0, 1)(random)];
    if (n % 3 == 2 && lines.count(text)) {
      index.remove(text);
      if (--lines[text].first == 0) lines.erase(text);
    } else {
      index.add(text);
      auto& held = lines[text];
      held = {held.first + 1, ++rank};
    }
    for (const std::string typed : {"a", "B", "ab", "BA", "aba"}) {
      std::string expected;
      int latest = 0;
      for (const auto& [held, count] : lines)
        if (held.size() > typed.size() && cp437Upper(held).starts_with(cp437Upper(typed)) &&
            count.second > latest)
          expected = held, latest = count.second;
      ASSERT_EQ(index.complete(typed), expected) << "after " << n << ", typed " << typed;
    }
  }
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
