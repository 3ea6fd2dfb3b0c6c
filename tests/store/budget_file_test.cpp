/*
 * Checks the budget file that stands beside an account file, first as text and then on disk.
 * Budgets are formatted and parsed with the amount scale of the account file, and coded with its
 * key if it has one. The disk tests work in a temporary directory and follow a save through to the
 * backups, a wrong key and a full disk.
 */
#include "store/budget_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/run_error.hpp"

#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

using test::TempDir;

Budgets budgetsOf(std::initializer_list<std::pair<char, int64_t>> amounts) {
  Budgets b;
  // Letters map to rows from A = 0, so L is row 11; the minus sign stands for the row of bookings
  // without a key.
  for (auto [letter, amount] : amounts)
    b.monthly[static_cast<size_t>(letter == '-' ? kNoKeyRow : letter - 'A')] = amount;
  return b;
}

TEST(BudgetFile, WritesOneLinePerBudgetWithTheFilesDecimals) {
  const Budgets b = budgetsOf({{'L', 40000}, {'A', 5}, {'-', 1250}});
  // Lines come in row order with the minus sign last, however the budgets were given. At scale 100
  // the amount 5 becomes 0.05, and at scale 1 there is no decimal point. Rows without a budget get
  // no line.
  EXPECT_EQ(formatBudgetFile(b, 100), "A 0.05\r\nL 400.00\r\n- 12.50\r\n");
  EXPECT_EQ(formatBudgetFile(budgetsOf({{'L', 400}}), 1), "L 400\r\n");
  EXPECT_EQ(formatBudgetFile({}, 100), "");
  EXPECT_EQ(parseBudgetFile(formatBudgetFile(b, 100), 100), b);
}

TEST(BudgetFile, ReadsSoundFilesAndRefusesDamagedOnes) {
  const struct {
    const char* bytes;
    int scale;
    // nullopt means the file is refused as a whole, which differs from the empty Budgets that an
    // empty file gives. One bad line is enough: a second L discards the first one too.
    std::optional<Budgets> read;
  } cases[] = {
      {"", 100, Budgets{}},
      {"L 400.00\n\r\nA 1.00\r\n", 100, budgetsOf({{'L', 40000}, {'A', 100}})},
      {"L 400", 1, budgetsOf({{'L', 400}})},
      {"L 400", 100, std::nullopt},   // no decimals in a file with two
      {"L 400.00", 1, std::nullopt},  // decimals in a file of whole units
      {"L 400.0", 100, std::nullopt},
      {"l 400.00", 100, std::nullopt},  // keys are capitals
      {"L  400.00", 100, std::nullopt},
      {"L -4.00", 100, std::nullopt},
      {"L 0.00", 100, std::nullopt},
      {"L 4.00\r\nL 5.00", 100, std::nullopt},  // a key twice
      {"L 1000000.00", 100, std::nullopt},      // beyond any budget
      {"L 4.00x", 100, std::nullopt},
      {"\x01\x02\xff", 100, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseBudgetFile(c.bytes, c.scale), c.read) << c.bytes;
}

// Beside a coded file the budgets are coded with the file's key: they read
// back with that key only, and nothing of them stands in the clear.
TEST(BudgetFile, BesideACodedFileTheyAreCodedWithItsKey) {
  const CodingKey key = *buildCodingKey("HAUS", "KASSANDO12345", "20.03.95");
  const CodingKey other = *buildCodingKey("GARTEN", "KASSANDO12345", "20.03.95");
  const std::string text = formatBudgetFile(budgetsOf({{'L', 40000}, {'-', 1250}}), 100);
  const std::string coded = codeBudgetText(key, text);
  EXPECT_TRUE(isCodedBudgetText(coded));
  EXPECT_EQ(coded.find("400"), std::string::npos);
  EXPECT_EQ(decodeBudgetText(key, coded), text);
  EXPECT_EQ(decodeBudgetText(other, coded), std::nullopt);
  EXPECT_EQ(decodeBudgetText(key, text), std::nullopt);
  // The text becomes one byte shorter but still ends in CR LF, so the loss has to be noticed from
  // the content and not from a missing line end.
  std::string cut = coded.substr(0, coded.size() - 3) + "\r\n";
  EXPECT_EQ(decodeBudgetText(key, cut), std::nullopt);

  TempDir dir;
  HostDosFiles files(dir.path());
  saveBudgetFile(files, "C:\\", "HAUS", budgetsOf({{'L', 40000}}), 100, nullptr, &key);
  EXPECT_TRUE(isCodedBudgetText(dir.read("HAUS.BUD")));
  const BudgetBook read = loadBudgetFile(files, "C:\\", "HAUS", 100, nullptr, &key);
  EXPECT_EQ(read.amounts, budgetsOf({{'L', 40000}}));
  EXPECT_TRUE(read.protectedOnDisk);
  // A wrong key and a missing key are both reported through the unreadable flag, not by an
  // exception.
  EXPECT_TRUE(loadBudgetFile(files, "C:\\", "HAUS", 100, nullptr, &other).unreadable);
  EXPECT_TRUE(loadBudgetFile(files, "C:\\", "HAUS", 100).unreadable);
}

TEST(BudgetFile, MissingDamagedAndSaved) {
  TempDir dir;
  HostDosFiles files(dir.path());
  BudgetBook missing = loadBudgetFile(files, "C:\\", "HAUS", 100);
  // A missing file simply means no budgets; the unreadable flag is kept for a file that exists but
  // cannot be used.
  EXPECT_FALSE(missing.unreadable);
  EXPECT_FALSE(missing.amounts.any());

  dir.write("HAUS.BUD", "L vierhundert\r\n");
  const BudgetBook damaged = loadBudgetFile(files, "C:\\", "HAUS", 100);
  EXPECT_TRUE(damaged.unreadable);
  EXPECT_FALSE(damaged.amounts.any());
  EXPECT_EQ(dir.read("HAUS.BUD"), "L vierhundert\r\n");  // reading leaves it

  saveBudgetFile(files, "C:\\", "HAUS", budgetsOf({{'L', 40000}}), 100);
  EXPECT_EQ(dir.read("HAUS.BUD"), "L 400.00\r\n");
  saveBudgetFile(files, "C:\\", "HAUS", budgetsOf({{'M', 90000}}), 100);
  const BudgetBook saved = loadBudgetFile(files, "C:\\", "HAUS", 100);
  EXPECT_FALSE(saved.unreadable);
  EXPECT_EQ(saved.amounts, budgetsOf({{'M', 90000}}));
  EXPECT_FALSE(saved.changed());

  // Both replaced versions are kept, the damaged one included.
  std::vector<std::string> kept;
  for (const std::string& f : files.findFiles("C:\\backup\\HAUS-*.BUD"))
    kept.push_back(files.readFile("C:\\backup\\" + f));
  // Sorting makes the comparison independent of the order in which findFiles lists the names; '4'
  // sorts before 'v'. The M budget is absent because it is still the current file.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"L 400.00\r\n", "L vierhundert\r\n"}));
}

TEST(BudgetFile, AFullDiskLeavesThePreviousFile) {
  TempDir dir;
  HostDosFiles host(dir.path());
  test::FaultyDosFiles faulty(host);
  dir.write("HAUS.BUD", "L 400.00\r\n");
  faulty.diskFullAfter(3);
  // The failed save must throw, leave the old budgets in place and clear away its .$$$ file. The
  // directory is read directly, past the faulty layer.
  EXPECT_THROW(saveBudgetFile(faulty, "C:\\", "HAUS", budgetsOf({{'M', 90000}}), 100), RunError);
  EXPECT_EQ(dir.read("HAUS.BUD"), "L 400.00\r\n");
  EXPECT_TRUE(dir.namesEndingIn(".$$$").empty());
}

}  // namespace
}  // namespace ksd
