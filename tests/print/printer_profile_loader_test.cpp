/*
 * Loads printer profiles from files in the run's directory and checks what becomes of the active
 * profile in the run state. profileBytes() builds a well-formed file that the tests use whole,
 * extend or damage. A good file replaces the active profile, a bad one is reported by number and
 * changes nothing, and a bad main profile at startup ends the run.
 */
#include "print/printer_profile_loader.hpp"

#include <gtest/gtest.h>

#include "print/line_types.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Sequence n sends the single byte n, so the twentieth is \x14. The tail follows it, where line
// type and line characters are read.
std::string profileBytes(const std::string& name, const std::string& tail = "") {
  std::string s = "\"Titel\"\r\n\"" + name + "\"\r\n";
  for (int n = 1; n <= 20; ++n) s += "\"Folge\"," + std::to_string(n) + ",-1\r\n";
  return s + tail;
}

TEST(PrinterProfileLoader, LoadReplacesTheWholeProfile) {
  HeadlessRun h;
  h.state().printer.lineType = 2;
  h.state().printer.lineCharacters = lineCharactersOf(2);
  h.dir().write("LASER.PRT", profileBytes("Laser", "\"Linientyp 1\"\r\n=\r\n"));
  ProfileLoad load = loadPrinterProfile(h.run(), "LASER.PRT");
  EXPECT_TRUE(load.loaded);
  EXPECT_EQ(h.state().printer.printerName, "Laser");
  EXPECT_EQ(h.state().printer.controlSequences[19], "\x14");
  EXPECT_EQ(h.state().printer.lineType, 1);
  // One line character is given and the other four come from line type 0, although the file names
  // type 1 and type 2 was active before.
  auto expected = lineCharactersOf(0);
  expected[0] = "=";
  EXPECT_EQ(h.state().printer.lineCharacters, expected);
}

TEST(PrinterProfileLoader, DamagedOrMissingProfileKeepsTheActiveOne) {
  HeadlessRun h;
  h.dir().write("GOOD.PRT", profileBytes("Gut"));
  ASSERT_TRUE(loadPrinterProfile(h.run(), "GOOD.PRT").loaded);
  const PrinterProfile before = h.state().printer;
  std::string cut = profileBytes("Kaputt");
  h.dir().write("CUT.PRT", cut.substr(0, cut.size() / 2));
  std::string badByte = profileBytes("Kaputt");
  // Searching with both commas finds sequence 7 and not 17; 700 does not fit in a byte.
  h.dir().write("BYTE.PRT", badByte.replace(badByte.find(",7,"), 3, ",700,"));
  struct Case {
    const char* name;
    int errorNumber;
  } cases[] = {{"CUT.PRT", 62}, {"BYTE.PRT", 5}, {"GONE.PRT", 53}};
  for (const auto& c : cases) {
    ProfileLoad load = loadPrinterProfile(h.run(), c.name);
    EXPECT_FALSE(load.loaded) << c.name;
    EXPECT_EQ(load.errorNumber, c.errorNumber) << c.name;
    EXPECT_EQ(h.state().printer.printerName, before.printerName) << c.name;
    EXPECT_EQ(h.state().printer.controlSequences, before.controlSequences) << c.name;
  }
}

TEST(PrinterProfileLoader, StartupReadsTheMainProfile) {
  HeadlessRun h;
  h.dir().write("KSD-PRT.INI", profileBytes("Hauptdrucker"));
  loadMainPrinterProfile(h.run());
  EXPECT_EQ(h.state().printer.printerName, "Hauptdrucker");
  EXPECT_EQ(h.state().printer.lineType, 0);
  EXPECT_EQ(h.state().printer.lineCharacters, lineCharactersOf(0));
}

TEST(PrinterProfileLoader, StartupWithoutAUsableMainProfileEndsAfterTheMessage) {
  struct Case {
    const char* bytes;  // nullptr: no file
    int number;
  } cases[] = {{nullptr, 53}, {"\"Titel\"\r\n\"Name\"\r\n\"Folge\",27,", 62}};
  for (const auto& c : cases) {
    HeadlessRun h("ENTER");
    if (c.bytes) h.dir().write("KSD-PRT.INI", c.bytes);
    try {
      loadMainPrinterProfile(h.run());
      // Reached only if the loader returns, which it must not do here: the end arrives as
      // FatalEnd.
      ADD_FAILURE() << "no end for error " << c.number;
    } catch (const FatalEnd& end) {
      EXPECT_EQ(end.number, c.number);
    }
    EXPECT_NE(h.shotRow(25).find("FEHLER  Nr.  " + std::to_string(c.number) + " "),
              std::string::npos)
        << h.shotRow(25);
  }
}

}  // namespace
}  // namespace ksd
