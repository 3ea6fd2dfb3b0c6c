/*
 * Holds the command table against its documentation and its parser. The first test walks the table
 * and the shipped bank profiles and looks for their names, options and exit statuses in the man
 * page source and the help text. The others pass word lists to the argument reader, comparing
 * either the parsed result or the start of the error message. The last one works in a temporary
 * directory and also runs a whole command, to show that a refused file name leaves the directory
 * as it was.
 */
#include "app/command_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/launcher_options.hpp"
#include "import/bank_profile.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

// Man page source writes a hyphen as \- so that it prints as a plain minus: --dry-run is searched
// for as \-\-dry\-run.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// An unreadable page gives an empty string, which the caller must check before searching in it.
std::string manPage() {
  std::ifstream in(KSD_SOURCE_DIR "/kassando.1");
  std::stringstream page;
  page << in.rdbuf();
  return page.str();
}

// The text from `from` to the next line starting with `to`, lines joined by blanks.
std::string section(const std::string& page, const std::string& from, const std::string& to) {
  const size_t start = page.find(from);
  if (start == std::string::npos) return "";
  // The search starts behind `from`, so a heading such as .SH SYNOPSIS does not end its own
  // section. Without a further match the text runs to the end of the page.
  const size_t end = page.find("\n" + to, start + from.size());
  std::string text = page.substr(start, end == std::string::npos ? end : end - start);
  // Joining the lines lets a phrase be found even where the source wraps it.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

TEST(CommandTable, ManPageAndHelpNameEveryCommandItsOptionsAndExitStatus) {
  const std::string page = manPage();
  ASSERT_FALSE(page.empty());
  const std::string synopsis = section(page, ".SH SYNOPSIS", ".SH");
  const std::string help = launcherHelp();
  for (const CommandEntry& command : commands()) {
    const std::string name(command.name);
    SCOPED_TRACE(name);
    const std::string usage = section(synopsis, ".B kassando " + name, ".br");
    EXPECT_FALSE(usage.empty()) << "the synopsis lacks the command";
    for (const CommandOption& option : command.options)
      EXPECT_NE(usage.find(roff("--" + std::string(option.name))), std::string::npos)
          << "the synopsis lacks --" << option.name;
    // The man page quotes the exit statuses as --help words them, in order,
    // each with its meaning in English.
    const std::string entry = section(page, ".TP\n.B " + name + "\n", ".TP");
    size_t at = entry.find("Exit status: ");
    EXPECT_NE(at, std::string::npos) << "the man page lacks the exit status";
    for (const ExitStatus& e : command.exits) {
      const std::string quoted = std::to_string(e.status) + " " + std::string(e.meaning) + " (";
      // Each search starts where the previous status was found, which enforces the table's order.
      // Once one is missing, `at` stays npos and the remaining statuses fail too.
      at = at == std::string::npos ? at : entry.find(quoted, at);
      EXPECT_NE(at, std::string::npos) << "the man page lacks '" << quoted << "' after the others";
    }
    EXPECT_NE(help.find("kassando " + name + " DATEI.KTO"), std::string::npos);
    EXPECT_NE(help.find("\n" + name + " "), std::string::npos) << "--help does not describe it";
  }
  for (const BankProfile& p : shippedBankProfiles()) {
    // A profile name stands either alone on a bold line or, inside a list, in bold with a comma in
    // roman type after it.
    const bool named = page.find(".B " + roff(p.name) + "\n") != std::string::npos ||
                       page.find(".BR " + roff(p.name) + " ,\n") != std::string::npos;
    EXPECT_TRUE(named) << "the man page lacks the profile " << p.name;
    EXPECT_NE(help.find(" " + p.name), std::string::npos) << p.name;
  }
}

// words[0] must name a command of the table, since the result of findCommand is dereferenced
// unchecked. Accepted words give an empty string; an exception of another type is not caught and
// fails the test.
std::string errorOf(const std::vector<std::string>& words) {
  try {
    readCommandArguments(*findCommand(words[0]), words);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

TEST(CommandTable, WordsAreReadByTheLaunchersRulesAndTheEntrysOptions) {
  const std::string file = std::string(KSD_TEST_DATA) + "/PLAIN.KTO";
  // Options and operands may be mixed, and a value may follow an equals sign or come as the next
  // word. The first operand becomes the file, the others keep their order.
  const CommandArguments a = readCommandArguments(
      *findCommand("import"),
      {"import", "--account=2", file, "a.xml", "--dry-run", "b.sta", "--format", "camt"});
  EXPECT_EQ(a.file, file);
  EXPECT_EQ(a.operands, (std::vector<std::string>{"a.xml", "b.sta"}));
  EXPECT_EQ(a.number("account"), 2);
  EXPECT_TRUE(a.has("dry-run"));
  EXPECT_FALSE(a.has("yes"));
  EXPECT_EQ(a.text("format"), "camt");
  // An option that was not given yields nullopt, so it can be told from a given 0.
  EXPECT_EQ(a.number("password-fd"), std::nullopt);

  // Among the less obvious rows, -1 after --account is refused as a value and not read as another
  // option, and the switch --yes is unknown once a value is attached to it.
  const struct {
    std::vector<std::string> words;
    const char* error;
  } refused[] = {
      {{"check"}, "welche Datei? check nimmt DATEI.KTO [--password-fd N]"},
      {{"check", file, "--format", "csv"}, "unbekannte Option --format"},
      {{"check", file, "other.KTO"}, "unerwartetes Argument 'other.KTO'"},
      {{"check", file, "--password-fd"}, "--password-fd braucht einen Wert"},
      {{"check", file, "--password-fd", "x"}, "--password-fd nimmt eine Zahl, nicht 'x'"},
      {{"export", file, "--account", "-1", "--format", "csv"}, "--account nimmt eine Zahl"},
      {{"export", file, "--format", "xml"},
       "--format nimmt csv, csv-de, journal oder hledger, nicht 'xml'"},
      {{"export", file},
       "export nimmt DATEI.KTO --format csv|csv-de|journal|hledger [--account N]"},
      {{"import", file, "--account", "1"}, "import nimmt DATEI.KTO --account N AUSZUG..."},
      {{"import", file, "a.xml", "--format", "ofx"}, "--format nimmt camt, mt940, csv oder auto"},
      {{"import", file, "a.xml", "--yes=1", "--account", "1"}, "unbekannte Option --yes=1"},
  };
  // Position 0 means the message must begin with the expected text, so a row may leave out the
  // end. Words wrongly accepted give an empty message and fail here as well.
  for (const auto& r : refused) EXPECT_EQ(errorOf(r.words).find(r.error), 0u) << errorOf(r.words);
}

// A command reads and writes the account file only: never a backup that
// happens to be named, never a new file for a name that means none.
TEST(CommandTable, OnlyAnAccountFileIsTaken) {
  test::TempDir dir;
  dir.write("HAUS.KTO", "x");
  dir.write("HAUS.OLD", "x");
  dir.write("klein.kto", "x");
  auto fileOf = [](const std::string& word) {
    return readCommandArguments(*findCommand("check"), {"check", word}).file;
  };
  EXPECT_EQ(fileOf(dir.file("HAUS.KTO")), dir.file("HAUS.KTO"));
  // A name without extension is completed and matched whatever its case, and the result carries
  // the spelling found on disk.
  EXPECT_EQ(fileOf(dir.file("haus")), dir.file("HAUS.KTO"));
  EXPECT_EQ(fileOf(dir.file("KLEIN")), dir.file("klein.kto"));
  // A name typed with its extension is passed on as it stands, even when no such file exists.
  EXPECT_EQ(fileOf(dir.file("neu.Kto")), dir.file("neu.Kto")) << "refused as the file is read";
  EXPECT_EQ(errorOf({"check", dir.file("HAUS.OLD")}),
            dir.file("HAUS.OLD") + " ist keine Kontodatei: die Befehle nehmen NAME.KTO");
  // Without the extension a missing file is refused at once, and the message shows the name that
  // was looked for.
  EXPECT_EQ(errorOf({"check", dir.file("NEU")}), "es gibt keine Kontodatei " + dir.file("NEU.KTO"));

  CommandSetting setting;
  setting.mainDirectory = dir.path();
  // One name is an existing file of the wrong kind, the other matches no file; both must end with
  // status 2 and a message that starts with the command's name.
  for (const char* name : {"HAUS.OLD", "NEU"}) {
    std::ostringstream out, err;
    EXPECT_EQ(runCommand({"import", dir.file(name), "--account", "1", dir.file("HAUS.KTO"), "--yes",
                          "--today", "20.03.26"},
                         setting, out, err),
              2)
        << name;
    EXPECT_NE(err.str().find("kassando import: "), std::string::npos) << err.str();
  }
  // Neither run may have added a file such as NEU.KTO or a backup, and the refused HAUS.OLD keeps
  // its content.
  EXPECT_EQ(dir.namesEndingIn(""), (std::vector<std::string>{"HAUS.KTO", "HAUS.OLD", "klein.kto"}));
  EXPECT_EQ(dir.read("HAUS.OLD"), "x");
}

}  // namespace
}  // namespace ksd
