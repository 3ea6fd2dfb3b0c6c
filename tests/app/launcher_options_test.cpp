/*
 * Checks how the launcher turns its environment and command line into options, and how folders and
 * the printer setting are completed afterwards. The parser gets the environment as a map, so the
 * results do not hang on the machine's own variables. Parsing comes first; resolveRelativeFolders
 * then changes the parsed options in place, and printerSettingOf derives the printer text from
 * them. The last tests hold the option table, the man page and the help text together.
 */
#include "app/launcher_options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ksd {
namespace {

const std::map<std::string, std::string> kHome = {{"HOME", "/home/anna"}};

// Gives the message of a refused command line, or an empty string when it is accepted. Exceptions
// of another type pass through and fail the test.
std::string errorOf(const std::vector<std::string>& args) {
  try {
    parseLauncherOptions(args, kHome);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

TEST(LauncherOptions, OptionsWithoutValueMatchExactly) {
  EXPECT_TRUE(parseLauncherOptions({"--version"}, kHome).version);
  // A shortened name is not completed to the option it begins, and it is quoted back as typed,
  // with its "=1" where there is one.
  EXPECT_EQ(errorOf({"--versio"}), "unbekannte Option --versio");
  EXPECT_EQ(errorOf({"--headles", "--today", "20.03.95"}), "unbekannte Option --headles");
  EXPECT_EQ(errorOf({"--versio=1"}), "unbekannte Option --versio=1");
  EXPECT_EQ(errorOf({"--today"}), "--today braucht einen Wert");
  // A day that is no date is a wrong option like any other (exit 2).
  EXPECT_EQ(errorOf({"--today", "31.13.26"}), "--today nimmt ein Datum TT.MM.JJ, nicht '31.13.26'");
  // Day and month need two digits each: 1.3.26 is refused although it could be read as a date.
  EXPECT_EQ(errorOf({"--today", "1.3.26"}), "--today nimmt ein Datum TT.MM.JJ, nicht '1.3.26'");
  // The word after an option with a value is that value, even when it begins with dashes.
  EXPECT_EQ(parseLauncherOptions({"--data-dir", "--x"}, kHome).dataDir, "--x");
}

TEST(LauncherOptions, RelativeFoldersAreTakenFromTheCurrentDirectory) {
  LauncherOptions o = parseLauncherOptions(
      {"--main-dir", "ksd", "--data-dir", "Finanzen", "--drive", "D=../alt"}, kHome);
  // The current directory is put in front as text. Nothing is shortened, so "../alt" keeps its
  // ".." in the result.
  resolveRelativeFolders(o, "/home/anna/work");
  EXPECT_EQ(o.mainDir, "/home/anna/work/ksd");
  EXPECT_EQ(o.dataDir, "/home/anna/work/Finanzen");
  EXPECT_EQ(o.drives.at('D'), "/home/anna/work/../alt");

  // DOS paths, absolute folders and the default stay.
  for (const char* dataDir : {"C:\\DATEN", "d:", "/srv/konten"}) {
    LauncherOptions kept = parseLauncherOptions({"--data-dir", dataDir}, kHome);
    resolveRelativeFolders(kept, "/home/anna/work");
    EXPECT_EQ(kept.dataDir, dataDir);
    // The default is built from HOME and is already absolute, so resolving leaves it as it is.
    EXPECT_EQ(kept.mainDir, "/home/anna/.local/share/kassando");
  }
}

TEST(LauncherOptions, ARelativePrinterFileIsTakenFromTheMainDirectory) {
  // Without a prefix the text counts as a file name. An empty setting becomes LPT1.PRN in the main
  // directory, while absolute files, commands and devices are passed on unchanged.
  const struct {
    const char* given;
    std::string used;
  } cases[] = {
      {"file:druck/out.prn", "file:/srv/ksd/druck/out.prn"},
      {"out.prn", "file:/srv/ksd/out.prn"},
      {"file:/tmp/out.prn", "file:/tmp/out.prn"},
      {"cmd:lp -o raw", "cmd:lp -o raw"},
      {"dev:/dev/usb/lp0", "dev:/dev/usb/lp0"},
      {"", "file:/srv/ksd/LPT1.PRN"},
  };
  for (const auto& c : cases) {
    LauncherOptions o = parseLauncherOptions({"--main-dir", "/srv/ksd"}, kHome);
    // The field is set directly, after parsing, so these cases test the completion alone and not
    // the reading of an option.
    o.printer = c.given;
    EXPECT_EQ(printerSettingOf(o), c.used) << c.given;
  }
}

TEST(LauncherOptions, EnvironmentFirstThenTheCommandLineUpToTheCommand) {
  const std::map<std::string, std::string> env = {{"HOME", "/home/anna"},
                                                  {"KASSANDO_TODAY", "01.01.99"},
                                                  {"KASSANDO_ACCOUNTS", "5"},
                                                  {"KASSANDO_SOUND", "off"},
                                                  {"KASSANDO_KEYS", "ENTER"}};
  // Options end at the first word that is none, here "check". The later "--today x" goes to the
  // command unread; taken as a launcher option, "x" would be refused as no date. The earlier
  // --today wins over 01.01.99 from the environment.
  LauncherOptions o = parseLauncherOptions(
      {"--today=20.03.95", "--headless", "check", "HAUS.KTO", "--today", "x"}, env);
  EXPECT_EQ(o.today, "20.03.95");
  EXPECT_EQ(o.accounts, 5);
  EXPECT_FALSE(o.sound);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keys, "") << "the key script is no setting of the environment";
  EXPECT_EQ(o.command, (std::vector<std::string>{"check", "HAUS.KTO", "--today", "x"}));
  // XDG_DATA_HOME goes before HOME, and then the ".local/share" part is not added.
  EXPECT_EQ(parseLauncherOptions({}, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}).mainDir,
            "/x/kassando");
  EXPECT_EQ(errorOf({"--headless=on"}), "unbekannte Option --headless=on");
  EXPECT_TRUE(parseLauncherOptions({}, {{"HOME", "/h"}, {"KASSANDO_ENCRYPTION", "strong"}})
                  .strongEncryption);
  // The command line can also take back a setting the environment has switched on.
  EXPECT_FALSE(parseLauncherOptions({"--encryption", "classic"},
                                    {{"HOME", "/h"}, {"KASSANDO_ENCRYPTION", "strong"}})
                   .strongEncryption);
  EXPECT_EQ(errorOf({"--encryption", "aes"}),
            "--encryption nimmt strong oder classic, nicht 'aes'");
}

// The man page and --help name every option of the table.
TEST(LauncherOptions, ManPageAndHelpNameEveryOption) {
  std::ifstream in(KSD_SOURCE_DIR "/kassando.1");
  ASSERT_TRUE(in) << "no man page at " KSD_SOURCE_DIR "/kassando.1";
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find("\"kassando " KSD_VERSION "\""), std::string::npos)
      << "the man page's title names another version than " KSD_VERSION;
  const std::string help = launcherHelp();
  for (const LauncherOption& option : launcherOptions()) {
    // roff source writes a hyphen as "\-", so the option data-dir is looked for as
    // "\-\-data\-dir".
    std::string roff = "\\-\\-";
    for (char c : option.name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.str().find(roff), std::string::npos) << "man page lacks --" << option.name;
    // An option with a value must be followed by a blank in the help, so a longer name that merely
    // begins alike does not pass for it.
    EXPECT_NE(help.find("  --" + std::string(option.name) + (option.value.empty() ? "" : " ")),
              std::string::npos)
        << "--help lacks --" << option.name;
    if (!option.environment.empty()) {
      EXPECT_NE(page.str().find(option.environment), std::string::npos)
          << "man page lacks " << option.environment;
    }
  }
}

// --help fits the 80 columns of a terminal, an umlaut one column like every
// other letter.
TEST(LauncherOptions, HelpFitsEightyColumns) {
  std::istringstream help(launcherHelp());
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Leaving them out
  // counts characters: "ü" is C3 BC, C3 counts and BC does not.
  for (std::string line; std::getline(help, line);)
    EXPECT_LE(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }),
              80)
        << line;
}

}  // namespace
}  // namespace ksd
