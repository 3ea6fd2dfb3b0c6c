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

int parseAccounts(const std::string& v) {
  const std::optional<int> n = parseInteger(v, {.leadingSpace = true, .plusSign = true});
  if (!n || *n < 1 || *n > 10)
    throw std::invalid_argument("--accounts nimmt eine Zahl von 1 bis 10, nicht '" + v + "'");
  return *n;
}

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
  if (!v.empty() && (v.size() != 8 || !isCalendarDate(v)))
    throw std::invalid_argument("--today nimmt ein Datum TT.MM.JJ, nicht '" + v + "'");
  return v;
}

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

void addDrive(LauncherOptions& o, const std::string& v) {
  if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0])))
    throw std::invalid_argument("--drive nimmt X=ORDNER, nicht '" + v + "'");
  o.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = v.substr(2);
}

// Out of the box every printout lands in the main directory: appended to
// one file in the raw form, one numbered document each as PDF.
std::string defaultPrinter(const LauncherOptions& o) {
  if (o.printFormat == PrintFormat::Pdf) return "file:" + o.mainDir + "/ausdruck-%n.pdf";
  return "file:" + o.mainDir + "/LPT1.PRN";
}

using Apply = void (*)(LauncherOptions&, const std::string&);

// Every option once: the parser, the environment and --help read this
// table. A flag has no value; help lines after the first are continuations.
const LauncherOption kOptions[] = {
    {"main-dir",
     "DIR",
     "KASSANDO_MAIN_DIR",
     {"main directory (default $XDG_DATA_HOME/kassando);",
      "holds KSD.TMP, KSD-PRT.INI, *.PRT and exported lists"},
     [](LauncherOptions& o, const std::string& v) { o.mainDir = v; }},
    {"data-dir",
     "PATH",
     "KASSANDO_DATA_DIR",
     {"folder of the account files (default: the main directory); it must exist"},
     [](LauncherOptions& o, const std::string& v) { o.dataDir = v; }},
    {"drive",
     "X=DIR",
     "KASSANDO_DRIVE",
     {"map DOS drive X: to a host folder (C: is the main directory)"},
     addDrive},
    {"accounts",
     "N",
     "KASSANDO_ACCOUNTS",
     {"accounts per file for runs that choose none (1..10, default 3)"},
     [](LauncherOptions& o, const std::string& v) { o.accounts = parseAccounts(v); }},
    {"today",
     "DD.MM.YY",
     "KASSANDO_TODAY",
     {"work with this date instead of the system date"},
     [](LauncherOptions& o, const std::string& v) { o.today = parseToday(v); }},
    {"printer",
     "SETTING",
     "KASSANDO_PRINTER",
     {"file:PATH (append), dev:PATH (device), cmd:COMMAND",
      "(spooler run without a shell, e.g. \"cmd:lp -o raw\");",
      "default: file LPT1.PRN in the main directory (raw),", "ausdruck-%n.pdf there (pdf)"},
     [](LauncherOptions& o, const std::string& v) { o.printer = v; }},
    {"spooler-timeout",
     "SECONDS",
     "KASSANDO_SPOOLER_TIMEOUT",
     {"how long a cmd: spooler may take to read a printout and",
      "to end after it (default 60); then it is ended and the", "printout counts as not printed"},
     [](LauncherOptions& o, const std::string& v) { o.spoolerTimeout = parseSpoolerTimeout(v); }},
    {"print-format",
     "raw|pdf",
     "KASSANDO_PRINT_FORMAT",
     {"raw: the bytes as the printer profile gives them",
      "(default); pdf: every printout as one PDF document,",
      "file:PATH replaced by each printout (%n in PATH numbers",
      "them), cmd:COMMAND gets it on its standard input", "(e.g. \"cmd:lp\"); dev: takes only raw"},
     [](LauncherOptions& o, const std::string& v) { o.printFormat = parsePrintFormat(v); }},
    {"paper",
     "a4|letter",
     "KASSANDO_PAPER",
     {"paper of the PDF printouts (default a4)"},
     [](LauncherOptions& o, const std::string& v) { o.paper = parsePaper(v); }},
    {"encryption",
     "strong|classic",
     "KASSANDO_ENCRYPTION",
     {"what a coded save writes: strong (Argon2id and",
      "XChaCha20-Poly1305) or classic (the password coding",
      "of the file format, default); both kinds always open"},
     [](LauncherOptions& o, const std::string& v) { o.strongEncryption = parseEncryption(v); }},
    {"sound",
     "on|off",
     "KASSANDO_SOUND",
     {"warning tones (default on)"},
     [](LauncherOptions& o, const std::string& v) { o.sound = parseOnOff(v, "--sound"); }},
    {"graphics",
     "auto|sixel|text",
     "KASSANDO_GRAPHICS",
     {"how charts are shown (default auto)"},
     [](LauncherOptions& o, const std::string& v) { o.graphics = parseGraphics(v); }},
    {"headless",
     "",
     "",
     {"run without a terminal: keys from --keys/--keys-file"},
     [](LauncherOptions& o, const std::string&) { o.headless = true; }},
    {"keys",
     "SCRIPT",
     "",
     {"key script, e.g. '\"12,50\" ENTER ESC F9 ALT+1'"},
     [](LauncherOptions& o, const std::string& v) { o.keys = v; }},
    {"keys-file",
     "FILE",
     "",
     {"key script from a file"},
     [](LauncherOptions& o, const std::string& v) { o.keysFile = v; }},
    {"screens",
     "FILE",
     "",
     {"write every screen shown at a key wait as a JSON line"},
     [](LauncherOptions& o, const std::string& v) { o.screensFile = v; }},
    {"graphics-dir",
     "DIR",
     "",
     {"write graphics screens as PNG files (headless)"},
     [](LauncherOptions& o, const std::string& v) { o.graphicsDir = v; }},
    {"screens-png",
     "DIR",
     "",
     {"write every recorded text screen as a PNG file (headless)"},
     [](LauncherOptions& o, const std::string& v) { o.screensPngDir = v; }},
    {"key-log",
     "FILE",
     "",
     {"append the name of every key read to FILE; keys typed", "into a password field as *"},
     [](LauncherOptions& o, const std::string& v) { o.keyLog = v; }},
    {"reset-settings",
     "",
     "",
     {"write the standard KSD.TMP and KSD-PRT.INI again"},
     [](LauncherOptions& o, const std::string&) { o.resetSettings = true; }},
    {"help", "", "", {"this text"}, [](LauncherOptions& o, const std::string&) { o.help = true; }},
    {"version",
     "",
     "",
     {"the version"},
     [](LauncherOptions& o, const std::string&) { o.version = true; }},
};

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
  std::string entry = left.size() + 2 <= kTextColumn
                          ? left + std::string(kTextColumn - left.size(), ' ')
                          : left + "\n" + std::string(kTextColumn, ' ');
  for (size_t i = 0; i < option.help.size(); ++i) {
    if (i > 0) entry += std::string(kTextColumn, ' ');
    entry += std::string(option.help[i]) + "\n";
  }
  return entry;
}

bool isRelativeHostPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  const bool dosDrive =
      path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  return !dosDrive;
}

void resolve(std::string& path, const std::string& currentDirectory) {
  if (isRelativeHostPath(path) && !currentDirectory.empty()) path = currentDirectory + "/" + path;
}

}  // namespace

void resolveRelativeFolders(LauncherOptions& o, const std::string& currentDirectory) {
  resolve(o.mainDir, currentDirectory);
  resolve(o.dataDir, currentDirectory);
  for (auto& [letter, folder] : o.drives) resolve(folder, currentDirectory);
}

LauncherOptions parseLauncherOptions(const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& env) {
  LauncherOptions o;
  auto envValue = [&](const char* name) -> const std::string* {
    auto it = env.find(name);
    return it == env.end() || it->second.empty() ? nullptr : &it->second;
  };
  if (auto v = envValue("XDG_DATA_HOME"))
    o.mainDir = *v + "/kassando";
  else if (auto h = envValue("HOME"))
    o.mainDir = *h + "/.local/share/kassando";
  for (const LauncherOption& option : kOptions)
    if (!option.environment.empty())
      if (auto v = envValue(std::string(option.environment).c_str())) option.apply(o, *v);
  o.codingText =
      envValue("KASSANDO_CODING_TEXT") ? *envValue("KASSANDO_CODING_TEXT") : standardCodingText();

  const size_t commandAt = readOptionWords(
      args, 0,
      [](std::string_view name) -> std::optional<bool> {
        const LauncherOption* option = findOption(name);
        if (!option) return std::nullopt;
        return !option->value.empty();
      },
      [&](std::string_view name, const std::string& value) { findOption(name)->apply(o, value); },
      [&](const std::string& word) {
        if (word != "-h") return false;
        o.help = true;
        return true;
      });
  o.command.assign(args.begin() + static_cast<long>(commandAt), args.end());
  if (o.mainDir.empty())
    throw std::invalid_argument("kein Hauptverzeichnis: --main-dir oder HOME setzen");
  if (o.printFormat == PrintFormat::Pdf && o.printer.rfind("dev:", 0) == 0)
    throw std::invalid_argument("--print-format pdf geht an kein Gerät (" + o.printer +
                                "); file:PFAD oder cmd:BEFEHL nehmen");
  return o;
}

std::span<const LauncherOption> launcherOptions() {
  return kOptions;
}

std::string launcherHelp() {
  std::string help = "Usage: kassando [OPTIONS]\n" + commandUsageLines() +
                     "\nA household account book for the text terminal (screens in German).\n\n" +
                     commandsHelp() + R"(
Options (each also read from the environment as KASSANDO_<NAME>, e.g.
KASSANDO_MAIN_DIR):
)";
  for (const LauncherOption& option : kOptions) help += helpEntry(option);
  return help + R"(
Environment: KASSANDO_CODING_TEXT sets the text mixed into the key of coded
files (files coded under another text cannot be opened).
)";
}

std::string printerSettingOf(const LauncherOptions& o) {
  if (o.printer.empty()) return defaultPrinter(o);
  const bool isFile = o.printer.rfind("file:", 0) == 0;
  const bool bare = o.printer.rfind("dev:", 0) != 0 && o.printer.rfind("cmd:", 0) != 0 && !isFile;
  const std::string path = isFile ? o.printer.substr(5) : o.printer;
  if (!(isFile || bare) || path.empty() || path[0] == '/') return o.printer;
  return "file:" + o.mainDir + "/" + path;
}

}  // namespace ksd
