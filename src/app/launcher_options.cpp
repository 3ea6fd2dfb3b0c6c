/*
 * Turns environment variables and argument words into one LauncherOptions and renders the help
 * text from the same option table. Parsing works in layers that overwrite one another: a main
 * directory derived from the environment, then the table's environment variables, then the
 * argument words, and last the checks that need the finished values. A value that a check rejects
 * is thrown as std::invalid_argument, with a German message meant for the user. Relative folders
 * are made absolute in a separate step after parsing, and the printer setting is worked out later
 * still, because it builds on the final main directory.
 */
#include "app/launcher_options.hpp"

#include <cctype>
#include <stdexcept>

#include "app/coding_text.hpp"
#include "app/command_line.hpp"
#include "app/command_table.hpp"
#include "app/option_words.hpp"
#include "model/integer_text.hpp"

namespace ksd {
namespace {

// Leading blanks and a plus sign are accepted, so "+3" gives 3, while 0, 11 and text that is no
// number throw. The value is read only after the test for an empty optional.
int parseAccounts(const std::string& v) {
  const std::optional<int> n = parseInteger(v, {.leadingSpace = true, .plusSign = true});
  if (!n || *n < 1 || *n > 10)
    throw std::invalid_argument("--accounts nimmt eine Zahl von 1 bis 10, nicht '" + v + "'");
  return *n;
}

// The upper bound of 86400 seconds is one day. Zero is refused, so a spooler has at least one
// second.
std::chrono::seconds parseSpoolerTimeout(const std::string& v) {
  const std::optional<int> n = parseInteger(v, {.leadingSpace = true, .plusSign = true});
  if (!n || *n < 1 || *n > 86400)
    throw std::invalid_argument("--spooler-timeout nimmt Sekunden von 1 bis 86400, nicht '" + v +
                                "'");
  return std::chrono::seconds(*n);
}

// Checked with the other options, so that a wrong date is a wrong option
// (exit 2) for the commands and the program alike.
std::string parseToday(const std::string& v) {
  // An empty value passes and leaves the field empty, which the launcher takes as the system date.
  // Any other value must have exactly eight characters and be a real date: the launcher later cuts
  // two digits each at offsets 0, 3 and 6 and doesn't check them again.
  if (!v.empty() && (v.size() != 8 || !isCalendarDate(v)))
    throw std::invalid_argument("--today nimmt ein Datum TT.MM.JJ, nicht '" + v + "'");
  return v;
}

// The option's name is passed in only for the error message. The comparison is exact, so "ON" or
// "1" throws.
bool parseOnOff(const std::string& v, const std::string& option) {
  if (v == "on") return true;
  if (v == "off") return false;
  throw std::invalid_argument(option + " nimmt on oder off, nicht '" + v + "'");
}

GraphicsMode parseGraphics(const std::string& v) {
  if (v == "auto") return GraphicsMode::Auto;
  if (v == "sixel") return GraphicsMode::Sixel;
  if (v == "text") return GraphicsMode::Text;
  throw std::invalid_argument("--graphics nimmt auto, sixel oder text, nicht '" + v + "'");
}

PrintFormat parsePrintFormat(const std::string& v) {
  if (v == "raw") return PrintFormat::Raw;
  if (v == "pdf") return PrintFormat::Pdf;
  throw std::invalid_argument("--print-format nimmt raw oder pdf, nicht '" + v + "'");
}

// The result goes straight into strongEncryption: true stands for strong, false for classic.
bool parseEncryption(const std::string& v) {
  if (v == "strong") return true;
  if (v == "classic") return false;
  throw std::invalid_argument("--encryption nimmt strong oder classic, nicht '" + v + "'");
}

PaperSize parsePaper(const std::string& v) {
  if (v == "a4") return PaperSize::A4;
  if (v == "letter") return PaperSize::Letter;
  throw std::invalid_argument("--paper nimmt a4 oder letter, nicht '" + v + "'");
}

// The size is tested first, so that v[0] and v[1] exist; three characters also mean that the
// folder after the '=' isn't empty.
void addDrive(LauncherOptions& o, const std::string& v) {
  if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0])))
    throw std::invalid_argument("--drive nimmt X=ORDNER, nicht '" + v + "'");
  // "d=/srv/x" stores "/srv/x" under 'D', so both spellings of a letter share one entry and a
  // later mapping replaces an earlier one. The casts are needed because isalpha and toupper are
  // undefined for negative char values.
  o.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = v.substr(2);
}

// Out of the box every printout lands in the main directory: appended to
// one file in the raw form, one numbered document each as PDF.
std::string defaultPrinter(const LauncherOptions& o) {
  // Reads mainDir, so it must run after parsing and after the relative folders are resolved;
  // otherwise the path would depend on the current directory.
  if (o.printFormat == PrintFormat::Pdf) return "file:" + o.mainDir + "/ausdruck-%n.pdf";
  return "file:" + o.mainDir + "/LPT1.PRN";
}

using Apply = void (*)(LauncherOptions&, const std::string&);

// Every option once: the parser, the environment and --help read this
// table. A flag has no value; help lines after the first are continuations.
const LauncherOption kOptions[] = {
    {"main-dir",
     "ORDNER",
     "KASSANDO_MAIN_DIR",
     {"Hauptverzeichnis (Standard $XDG_DATA_HOME/kassando);",
      "hält KSD.TMP, KSD-PRT.INI, *.PRT und exportierte Listen"},
     [](LauncherOptions& o, const std::string& v) { o.mainDir = v; }},
    {"data-dir",
     "PFAD",
     "KASSANDO_DATA_DIR",
     {"Ordner der Kontodateien (Standard: das", "Hauptverzeichnis); er muss bestehen"},
     [](LauncherOptions& o, const std::string& v) { o.dataDir = v; }},
    {"drive",
     "X=ORDNER",
     "KASSANDO_DRIVE",
     {"DOS-Laufwerk X: auf einen Ordner legen (C: ist das", "Hauptverzeichnis)"},
     addDrive},
    {"accounts",
     "N",
     "KASSANDO_ACCOUNTS",
     {"Konten je Datei für Läufe, die keine Zahl wählen", "(1..10, Standard 3)"},
     [](LauncherOptions& o, const std::string& v) { o.accounts = parseAccounts(v); }},
    {"today",
     "TT.MM.JJ",
     "KASSANDO_TODAY",
     {"mit diesem Datum statt des Systemdatums arbeiten"},
     [](LauncherOptions& o, const std::string& v) { o.today = parseToday(v); }},
    {"printer",
     "EINSTELLUNG",
     "KASSANDO_PRINTER",
     {"file:PFAD (anhängen), dev:PFAD (Gerät), cmd:BEFEHL",
      "(Spooler, ohne Shell gestartet, z. B. \"cmd:lp -o raw\");",
      "Standard: Datei LPT1.PRN im Hauptverzeichnis (raw),", "ausdruck-%n.pdf dort (pdf)"},
     [](LauncherOptions& o, const std::string& v) { o.printer = v; }},
    {"spooler-timeout",
     "SEKUNDEN",
     "KASSANDO_SPOOLER_TIMEOUT",
     {"wie lange ein cmd:-Spooler einen Ausdruck lesen und",
      "danach enden darf (Standard 60); dann wird er beendet",
      "und der Ausdruck gilt als nicht gedruckt"},
     [](LauncherOptions& o, const std::string& v) { o.spoolerTimeout = parseSpoolerTimeout(v); }},
    {"print-format",
     "raw|pdf",
     "KASSANDO_PRINT_FORMAT",
     {"raw: die Bytes, wie das Druckerprofil sie gibt",
      "(Standard); pdf: jeder Ausdruck ein PDF-Dokument, das",
      "file:PFAD jedes Mal ersetzt (%n in PFAD nummeriert",
      "sie) und cmd:BEFEHL auf der Standardeingabe bekommt",
      "(z. B. \"cmd:lp\"); dev: nimmt nur raw"},
     [](LauncherOptions& o, const std::string& v) { o.printFormat = parsePrintFormat(v); }},
    {"paper",
     "a4|letter",
     "KASSANDO_PAPER",
     {"Papier der PDF-Ausdrucke (Standard a4)"},
     [](LauncherOptions& o, const std::string& v) { o.paper = parsePaper(v); }},
    {"encryption",
     "strong|classic",
     "KASSANDO_ENCRYPTION",
     {"was eine codierte Sicherung schreibt: strong (Argon2id",
      "und XChaCha20-Poly1305) oder classic (die Kennwort-",
      "Codierung des Dateiformats, Standard); beide Formen", "öffnen immer"},
     [](LauncherOptions& o, const std::string& v) { o.strongEncryption = parseEncryption(v); }},
    {"sound",
     "on|off",
     "KASSANDO_SOUND",
     {"Warntöne (Standard on)"},
     [](LauncherOptions& o, const std::string& v) { o.sound = parseOnOff(v, "--sound"); }},
    {"graphics",
     "auto|sixel|text",
     "KASSANDO_GRAPHICS",
     {"wie Grafiken erscheinen (Standard auto)"},
     [](LauncherOptions& o, const std::string& v) { o.graphics = parseGraphics(v); }},
    {"headless",
     "",
     "",
     {"ohne Terminal laufen: Tasten aus --keys/--keys-file"},
     [](LauncherOptions& o, const std::string&) { o.headless = true; }},
    {"keys",
     "SKRIPT",
     "",
     {"Tastenskript, z. B. '\"12,50\" ENTER ESC F9 ALT+1'"},
     [](LauncherOptions& o, const std::string& v) { o.keys = v; }},
    {"keys-file",
     "DATEI",
     "",
     {"Tastenskript aus einer Datei"},
     [](LauncherOptions& o, const std::string& v) { o.keysFile = v; }},
    {"screens",
     "DATEI",
     "",
     {"jeden Bildschirm, der auf eine Taste wartet, als", "JSON-Zeile schreiben"},
     [](LauncherOptions& o, const std::string& v) { o.screensFile = v; }},
    {"graphics-dir",
     "ORDNER",
     "",
     {"Grafikbildschirme als PNG-Dateien schreiben (headless)"},
     [](LauncherOptions& o, const std::string& v) { o.graphicsDir = v; }},
    {"screens-png",
     "ORDNER",
     "",
     {"jeden aufgezeichneten Textbildschirm als PNG-Datei", "schreiben (headless)"},
     [](LauncherOptions& o, const std::string& v) { o.screensPngDir = v; }},
    {"key-log",
     "DATEI",
     "",
     {"den Namen jeder gelesenen Taste an DATEI anhängen;", "in ein Kennwortfeld getippte als *"},
     [](LauncherOptions& o, const std::string& v) { o.keyLog = v; }},
    {"reset-settings",
     "",
     "",
     {"KSD.TMP und KSD-PRT.INI neu mit den Standardwerten", "schreiben"},
     [](LauncherOptions& o, const std::string&) { o.resetSettings = true; }},
    {"help",
     "",
     "",
     {"dieser Text"},
     [](LauncherOptions& o, const std::string&) { o.help = true; }},
    {"version",
     "",
     "",
     {"die Version"},
     [](LauncherOptions& o, const std::string&) { o.version = true; }},
};

// Returns a pointer into the static table, or nullptr for an unknown name. Names are compared
// without the leading dashes.
const LauncherOption* findOption(std::string_view name) {
  for (const LauncherOption& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

// The help line of an option: its name and value, the text from column 25,
// on a line of its own after a name that reaches that far.
std::string helpEntry(const LauncherOption& option) {
  constexpr size_t kTextColumn = 24;
  std::string left = "  --" + std::string(option.name);
  if (!option.value.empty()) left += " " + std::string(option.value);
  // At least two blanks must separate name and text. "  --paper a4|letter" has 19 characters and
  // is padded with 5 to reach 24; "  --spooler-timeout SEKUNDEN" has 28, so its text starts on the
  // next line.
  std::string entry = left.size() + 2 <= kTextColumn
                          ? left + std::string(kTextColumn - left.size(), ' ')
                          : left + "\n" + std::string(kTextColumn, ' ');
  // The first help line continues the text built so far, which already ends at the text column;
  // the others need their own indent.
  for (size_t i = 0; i < option.help.size(); ++i) {
    if (i > 0) entry += std::string(kTextColumn, ' ');
    entry += std::string(option.help[i]) + "\n";
  }
  return entry;
}

// An empty path counts as not relative, so an unset folder stays unset instead of becoming the
// current directory. A letter followed by a colon, as in "C:\DATEN", is a DOS path and is left
// alone too.
bool isRelativeHostPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  const bool dosDrive =
      path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  return !dosDrive;
}

// With the current directory "/home/u", "daten" becomes "/home/u/daten". If the current directory
// is empty, the path stays as it was given, since a bare "/" in front would point it at the root.
void resolve(std::string& path, const std::string& currentDirectory) {
  if (isRelativeHostPath(path) && !currentDirectory.empty()) path = currentDirectory + "/" + path;
}

}  // namespace

// Changes the folders in place and must run before anything is built from mainDir, such as the
// default printer path. File options such as the key script or the key log aren't touched here.
void resolveRelativeFolders(LauncherOptions& o, const std::string& currentDirectory) {
  resolve(o.mainDir, currentDirectory);
  resolve(o.dataDir, currentDirectory);
  for (auto& [letter, folder] : o.drives) resolve(folder, currentDirectory);
}

LauncherOptions parseLauncherOptions(const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& env) {
  LauncherOptions o;
  // A variable that is set but empty counts as not set. The pointer refers to the string inside
  // env, so it outlives the temporary name used for the lookup.
  auto envValue = [&](const char* name) -> const std::string* {
    auto it = env.find(name);
    return it == env.end() || it->second.empty() ? nullptr : &it->second;
  };
  // XDG_DATA_HOME wins over HOME. With neither, mainDir isn't set here and has to come from
  // KASSANDO_MAIN_DIR or --main-dir.
  if (auto v = envValue("XDG_DATA_HOME"))
    o.mainDir = *v + "/kassando";
  else if (auto h = envValue("HOME"))
    o.mainDir = *h + "/.local/share/kassando";
  // Runs the same apply functions as the command line, so KASSANDO_ACCOUNTS=11 fails with the
  // message for --accounts. It has to come before the argument words, which are meant to overrule
  // it.
  for (const LauncherOption& option : kOptions)
    if (!option.environment.empty())
      if (auto v = envValue(std::string(option.environment).c_str())) option.apply(o, *v);
  // This text can be set only through the environment; the table has no option for it.
  o.codingText =
      envValue("KASSANDO_CODING_TEXT") ? *envValue("KASSANDO_CODING_TEXT") : standardCodingText();

  // The first callback tells the reader what a name is: nullopt for unknown, false for a flag,
  // true for an option that takes a value. The second looks the name up again and dereferences the
  // result, so it may be called only with names the first one recognised.
  const size_t commandAt = readOptionWords(
      args, 0,
      [](std::string_view name) -> std::optional<bool> {
        const LauncherOption* option = findOption(name);
        if (!option) return std::nullopt;
        // The value hint shown in the help doubles as the marker: an option added with an empty
        // hint is parsed as a flag.
        return !option->value.empty();
      },
      [&](std::string_view name, const std::string& value) { findOption(name)->apply(o, value); },
      [&](const std::string& word) {
        if (word != "-h") return false;
        o.help = true;
        return true;
      });
  // Everything from the returned index on is the command with its own arguments. If nothing is
  // left, the command is empty and the launcher starts the interactive program.
  o.command.assign(args.begin() + static_cast<long>(commandAt), args.end());
  // Checked only now, because any of the layers above may have supplied the directory.
  if (o.mainDir.empty())
    throw std::invalid_argument("kein Hauptverzeichnis: --main-dir oder HOME setzen");
  // The printer and the format can come from different sources and in either order, so the
  // combination can't be judged while single options are applied.
  if (o.printFormat == PrintFormat::Pdf && o.printer.rfind("dev:", 0) == 0)
    throw std::invalid_argument("--print-format pdf geht an kein Gerät (" + o.printer +
                                "); file:PFAD oder cmd:BEFEHL nehmen");
  return o;
}

// The span refers to the static table, so callers may keep it.
std::span<const LauncherOption> launcherOptions() {
  return kOptions;
}

std::string launcherHelp() {
  std::string help = "Aufruf: kassando [OPTIONEN]\n" + commandUsageLines() +
                     "\nEin Haushaltsbuch für das Textterminal.\n\n" + commandsHelp() + R"(
Optionen (jede auch aus der Umgebung als KASSANDO_<NAME>, z. B.
KASSANDO_MAIN_DIR):
)";
  // The help lists the options in table order.
  for (const LauncherOption& option : kOptions) help += helpEntry(option);
  return help + R"(
Umgebung: KASSANDO_CODING_TEXT setzt den Text, der in den Schlüssel codierter
Dateien eingeht (unter einem anderen Text codierte Dateien öffnen nicht).
)";
}

// "liste.prn" and "file:liste.prn" both become "file:" plus mainDir plus "/liste.prn". Settings
// with dev: or cmd:, absolute paths and a "file:" with nothing after it are returned unchanged.
std::string printerSettingOf(const LauncherOptions& o) {
  if (o.printer.empty()) return defaultPrinter(o);
  const bool isFile = o.printer.rfind("file:", 0) == 0;
  // Bare means a setting without any of the three prefixes; it is treated as a file path.
  const bool bare = o.printer.rfind("dev:", 0) != 0 && o.printer.rfind("cmd:", 0) != 0 && !isFile;
  const std::string path = isFile ? o.printer.substr(5) : o.printer;
  if (!(isFile || bare) || path.empty() || path[0] == '/') return o.printer;
  return "file:" + o.mainDir + "/" + path;
}

}  // namespace ksd
