#include <gtest/gtest.h>

#include <filesystem>

#include "program_session.hpp"

namespace ksd::test {
namespace {

constexpr const char* kStart = "020.03.95@` C:\\";

// GIRO on 20.03.95: 50.00 now, a payment entered for the 25th and the salary
// booked on the 28th by its standing order.
std::string giroBytes() {
  return "\"19.03.95*\",0,0\r\n\"********************\"\r\n\"GIRO\",\" 100\",52,1\r\n"
         "\"28.03.95\",\"Gehalt\",\"G12\",100000\r\n"
         "\"01.01.95\",\"" +
         cp("--- Ü B E R T R A G ---") +
         "\",\"\",10000\r\n"
         "\"01.03.95\",\"Markt\",\"L\",-5000\r\n"
         "\"25.03.95\",\"Versicherung\",\"V\",-8000\r\n";
}

const char* kNotice = "GIRO voraussichtlich im Minus ab 25.03.: -40.00";

TEST(BudgetSession, TheMainMenuWarnsOfAMinusOnlyWhenBudgetsExist) {
  ProgramSession without("ENTER");
  without.dir().write("GIRO.KTO", giroBytes());
  without.run(kStart);
  EXPECT_EQ(without.headless().row(23), std::string(80, ' '));

  ProgramSession with("ENTER");
  with.dir().write("GIRO.KTO", giroBytes());
  with.dir().write("GIRO.BUD", "L 60.00\r\n");  // 10.00 of it still to spend
  with.run(kStart);
  EXPECT_EQ(with.headless().text(23, 10, 47), kNotice);
  EXPECT_EQ(with.headless().fg(23, 10), 4);
}

TEST(BudgetSession, BudgetsAreSavedWithTheFileAndADamagedFileOnlyByNewOnes) {
  ProgramSession p("ENTER F7 ENTER ESC F9 ENTER");
  p.dir().write("GIRO.KTO", giroBytes());
  p.dir().write("GIRO.BUD", "L sechzig\r\n");
  p.run(kStart);
  EXPECT_TRUE(p.shown("Budgetdatei GIRO.BUD  nicht lesbar"));
  EXPECT_EQ(p.dir().read("GIRO.BUD"), "L sechzig\r\n") << "saved without new budgets";

  p.setKeys("ENTER F7 ENTER B L \"60\" ENTER ESC F9 ENTER");
  p.run(kStart);
  EXPECT_EQ(p.dir().read("GIRO.BUD"), "L 60.00\r\n");
  EXPECT_TRUE(p.shown(kNotice, 23)) << "the main menu after the budget was set";
  int budgetBackups = 0;  // the damaged file, kept
  for (const auto& e : std::filesystem::directory_iterator(p.dir().path() + "/backup"))
    budgetBackups += e.path().extension() == ".BUD";
  EXPECT_EQ(budgetBackups, 1);

  // Undone before the save: the file keeps what it had.
  p.setKeys("ENTER F7 B L \"75\" ENTER U ESC F9 ENTER");
  p.run(kStart);
  EXPECT_EQ(p.dir().read("GIRO.BUD"), "L 60.00\r\n");
}

// A coded save codes the budgets with the file's key, and every later save
// codes them again under its own key, so that they open with the file.
TEST(BudgetSession, BesideACodedFileTheBudgetsAreCodedAndOpenAfterEachSave) {
  ProgramSession p("ENTER F7 B L \"60\" ENTER ESC F9 C \"HAUS1\" ENTER");
  p.dir().write("GIRO.KTO", giroBytes());
  p.run(kStart);
  const std::string coded = p.dir().read("GIRO.BUD");
  EXPECT_EQ(coded.find("60.00"), std::string::npos);
  for (const char* save : {"F9 C \"HAUS2\" ENTER", "F9 ENTER"}) {
    SCOPED_TRACE(save);
    p.setKeys(std::string("ENTER \"") + (coded == p.dir().read("GIRO.BUD") ? "HAUS1" : "HAUS2") +
              "\" ENTER " + save);
    p.run(kStart);
    EXPECT_TRUE(p.shown(kNotice, 23));
    EXPECT_FALSE(p.shown("nicht lesbar"));
  }
  EXPECT_EQ(p.dir().read("GIRO.BUD"), "L 60.00\r\n");  // saved plain at last
  p.setKeys("ENTER");
  p.run(kStart);
  EXPECT_TRUE(p.shown(kNotice, 23));
}

// The balance-ahead table's row of the first account, as the screen shows it.
std::string aheadRow(ProgramSession& p, const std::string& keys) {
  p.dir().write("GIRO.KTO", giroBytes());
  p.setKeys(keys);
  p.run(kStart);
  return p.headless().row(4);
}

TEST(BudgetSession, TheBalanceAheadIsWhatTheF8PreviewOfThatDayOpensWith) {
  ProgramSession today;
  const std::string ahead = aheadRow(today, "ENTER F7 V");
  //  1 GIRO            50.00   970.00   ...: today, then 31.03. and 30.04.
  for (const auto& [date, column] : {std::pair{"31.03.95", 27}, std::pair{"30.04.95", 36}}) {
    ProgramSession preview;
    const std::string opened = aheadRow(preview, std::string("F8 \"") + date + "\" ENTER F7 V");
    EXPECT_EQ(opened.substr(17, 9), ahead.substr(static_cast<size_t>(column - 1), 9))
        << date << "\n"
        << ahead << "\n"
        << opened;
  }
  EXPECT_EQ(ahead.substr(17, 18), "    50.00   970.00");
}

}  // namespace
}  // namespace ksd::test
