/*
 * Checks the heading prompt on row 25: its look, its limit of 35 characters and the cleaning of
 * what is typed. A HeadlessRun supplies scripted keys, and the screen is read back after
 * headingInput returns.
 */
#include "print/heading_input.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

TEST(HeadingInput, PromptWithRoomForThirtyFiveCharactersOnRow25) {
  HeadlessRun h("ENTER");
  EXPECT_EQ(headingInput(h.run()), "");
  // One blank and 43 characters of prompt put the field at column 45; 35 asterisks and a last
  // blank fill the row to 80.
  EXPECT_EQ(h.shotRow(25), " " + std::string("Überschrift / lfd. Nr ( max. 35 Zeichen )  ") +
                               std::string(35, '*') + " ");
  EXPECT_EQ(h.fg(25, 2), 14);
  EXPECT_EQ(h.bg(25, 2), 0);
  EXPECT_EQ(h.display().last().cursorCol, 45);
}

TEST(HeadingInput, CutToThirtyFiveAndCleaned) {
  struct Case {
    const char* typed;
    std::string heading;
  } cases[] = {
      {"Haushalt 1995", "Haushalt 1995"},
      {"Miete, Strom, Gas", "Miete. Strom. Gas"},  // no comma is left at all
      {"Auszug \"Bank\" 3,95, Seite 2", "Auszug 'Bank' 3.95. Seite 2"},
      {"12345678901234567890123456789012345678901234567890", "12345678901234567890123456789012345"},
  };
  // Commas become full stops, double quotes become apostrophes, and fifty digits are cut to the
  // first 35.
  for (const auto& c : cases) {
    // The key script needs \" for a quote inside a typed text.
    std::string script;
    for (char ch : std::string(c.typed))
      script += ch == '"' ? std::string("\\\"") : std::string(1, ch);
    HeadlessRun h("\"" + script + "\" ENTER");
    EXPECT_EQ(headingInput(h.run()), cp(c.heading)) << c.typed;
  }
  HeadlessRun h("\"Kontoauszug\" ENTER");
  headingInput(h.run());
  EXPECT_EQ(h.text(25, 45, 11), "Kontoauszug");
  EXPECT_EQ(h.fg(25, 45), 12);
}

}  // namespace
}  // namespace ksd
