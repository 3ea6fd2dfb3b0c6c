/*
 * Runs tables of names through the rule for new account files, with umlauts given in the program's
 * code page and converted back for messages.
 */
#include "ui/file_name_rule.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"

namespace ksd {
namespace {

TEST(FileNameRule, AcceptsPlainNamesAndUmlauts) {
  // Eight characters are the longest accepted name. CONSOLE and PRNX pass because a device name
  // counts only as the whole name.
  for (const std::string& name :
       {std::string("HAUS"), std::string("haus"), std::string("A"), std::string("12345678"),
        std::string("HAUS-1"), std::string("K_2"), std::string("CONSOLE"), std::string("PRNX"),
        cp("über"), cp("ÄÖÜß")})
    EXPECT_TRUE(isAcceptableFileName(name)) << cp437ToUtf8(name);
}

TEST(FileNameRule, RefusesPathsWildcardsDevicesAndLongNames) {
  // HAUSHALT1 has nine characters, one too many. Device names are refused in upper, lower and
  // mixed case.
  for (std::string name :
       {"",    "HAUS.1", "MEIN HAUS", "HAUSHALT1", "C:X",  "..\\X", "\\DOS\\X", "A/B",
        "*",   "A?",     "A$",        "A+B",       "A=B",  "A,B",   "A\"B",     "A<B",
        "A>B", "A|B",    "A[B",       "A]B",       "A;B",  "A\tB",  "\x01",     "A\x7F",
        "CON", "prn",    "Aux",       "nul",       "COM1", "com4",  "LPT1",     "lpt3"})
    EXPECT_FALSE(isAcceptableFileName(name)) << name;
}

}  // namespace
}  // namespace ksd
