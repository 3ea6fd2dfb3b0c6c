#include <gtest/gtest.h>

#include "model/account.hpp"

namespace ksd {
namespace {

// A slot is built when first asked for; those asked for before stay where
// they are, in the table and in each copy of it.
TEST(SlotTable, ASlotStaysWhereItIsWhileLaterOnesAreBuilt) {
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "in a copy" : "in the table");
    SlotTable built(5050);
    built[51].text = "first line";
    SlotTable table = copied ? SlotTable(built) : std::move(built);
    EntrySlot& first = table[51];
    for (int i = 52; i < 5050; ++i) table[i].amount = i;
    EXPECT_EQ(&first, &table[51]);
    EXPECT_EQ(first.text, "first line");
    EXPECT_EQ(table[5049].amount, 5049);
  }
}

TEST(SlotTable, UnbuiltSlotsReadEmptyAndTheWorkSlotIsOfItsOwn) {
  SlotTable table(1050);
  const SlotTable& shown = table;
  EXPECT_EQ(shown[700].text, "");
  EXPECT_EQ(shown[700].amount, 0);
  table[1050].text = "work";
  EXPECT_EQ(table[1049].text, "");
  SlotTable copy;
  copy = table;
  EXPECT_EQ(copy.limit(), 1050);
  EXPECT_EQ(copy[1050].text, "work");
  table.clear();
  EXPECT_EQ(table[1050].text, "");
  EXPECT_EQ(table.limit(), 1050);
}

}  // namespace
}  // namespace ksd
