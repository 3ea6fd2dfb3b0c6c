#include "app/launcher_options.hpp"

#include <cctype>
#include <stdexcept>

#include "app/coding_text.hpp"

namespace ksd {
namespace {

int parseAccounts(const std::string& v) {
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != v.size() || n < 1 || n > 10)
    throw std::invalid_argument("--accounts takes a number from 1 to 10, not '" + v + "'");
  return n;
}

bool parseOnOff(const std::string& v, const std::string& option) {
  if (v == "on") return true;
  if (v == "off") return false;
  throw std::invalid_argument(option + " takes on or off, not '" + v + "'");
}

GraphicsMode parseGraphics(const std::string& v) {
  if (v == "auto") return GraphicsMode::Auto;
  if (v == "sixel") return GraphicsMode::Sixel;
  if (v == "text") return GraphicsMode::Text;
  throw std::invalid_argument("--graphics takes auto, sixel or text, not '" + v + "'");
}

PrintFormat parsePrintFormat(const std::string& v) {
  if (v == "raw") return PrintFormat::Raw;
  if (v == "pdf") return PrintFormat::Pdf;
  throw std::invalid_argument("--print-format takes raw or pdf, not '" + v + "'");
}

PaperSize parsePaper(const std::string& v) {
  if (v == "a4") return PaperSize::A4;
  if (v == "letter") return PaperSize::Letter;
  throw std::invalid_argument("--paper takes a4 or letter, not '" + v + "'");
}

void addDrive(LauncherOptions& o, const std::string& v) {
  if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0])))
    throw std::invalid_argument("--drive takes X=FOLDER, not '" + v + "'");
  o.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = v.substr(2);
}

// Applies one option with its value; returns false when the name is unknown.
bool apply(LauncherOptions& o, const std::string& name, const std::string& v) {
  if (name == "main-dir")
    o.mainDir = v;
  else if (name == "data-dir")
    o.dataDir = v;
  else if (name == "drive")
    addDrive(o, v);
  else if (name == "accounts")
    o.accounts = parseAccounts(v);
  else if (name == "today")
    o.today = v;
  else if (name == "printer")
    o.printer = v;
  else if (name == "print-format")
    o.printFormat = parsePrintFormat(v);
  else if (name == "paper")
    o.paper = parsePaper(v);
  else if (name == "sound")
    o.sound = parseOnOff(v, "--sound");
  else if (name == "graphics")
    o.graphics = parseGraphics(v);
  else if (name == "keys")
    o.keys = v;
  else if (name == "keys-file")
    o.keysFile = v;
  else if (name == "screens")
    o.screensFile = v;
  else if (name == "graphics-dir")
    o.graphicsDir = v;
  else if (name == "screens-png")
    o.screensPngDir = v;
  else if (name == "key-log")
    o.keyLog = v;
  else
    return false;
  return true;
}

// Whether an option of this name takes a value; any other name after "--"
// is unknown and must not swallow the next argument as its value. Asked of
// apply itself, which refuses an empty value of some options.
bool takesValue(const std::string& name) {
  LauncherOptions scratch;
  try {
    return apply(scratch, name, "");
  } catch (const std::invalid_argument&) {
    return true;
  }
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
  static const std::pair<const char*, const char*> kEnv[] = {
      {"KASSANDO_MAIN_DIR", "main-dir"},         {"KASSANDO_DATA_DIR", "data-dir"},
      {"KASSANDO_ACCOUNTS", "accounts"},         {"KASSANDO_TODAY", "today"},
      {"KASSANDO_PRINTER", "printer"},           {"KASSANDO_SOUND", "sound"},
      {"KASSANDO_GRAPHICS", "graphics"},         {"KASSANDO_DRIVE", "drive"},
      {"KASSANDO_PRINT_FORMAT", "print-format"}, {"KASSANDO_PAPER", "paper"}};
  for (auto [var, name] : kEnv)
    if (auto v = envValue(var)) apply(o, name, *v);
  o.codingText =
      envValue("KASSANDO_CODING_TEXT") ? *envValue("KASSANDO_CODING_TEXT") : standardCodingText();

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--reset-settings")
      o.resetSettings = true;
    else if (a.rfind("--", 0) == 0) {
      std::string name = a.substr(2), value;
      auto eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      } else {
        if (!takesValue(name)) throw std::invalid_argument("unknown option " + a);
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        value = args[++i];
      }
      if (!apply(o, name, value)) throw std::invalid_argument("unknown option " + a);
    } else {
      o.command.assign(args.begin() + static_cast<long>(i), args.end());
      break;
    }
  }
  if (o.mainDir.empty()) throw std::invalid_argument("no main directory: set --main-dir or HOME");
  if (o.printFormat == PrintFormat::Pdf && o.printer.rfind("dev:", 0) == 0)
    throw std::invalid_argument("--print-format pdf cannot go to a device (" + o.printer +
                                "); use file:PATH or cmd:COMMAND");
  return o;
}

std::string launcherHelp() {
  return R"(Usage: kassando [OPTIONS]
       kassando check FILE.KTO [--password-fd N]
       kassando export FILE.KTO --format csv|journal [--account N] [--password-fd N]
       kassando import FILE.KTO --account N STATEMENT... [--format camt|mt940|csv|auto]
                [--profile NAME|--profile-file F] [--rules F] [--dry-run] [--yes]
                [--password-fd N] [--today DD.MM.YY]

A household account book for the text terminal (screens in German).

import books the new lines of bank statements (CAMT.053/.052, MT940, CSV of
German online banking) into account N: it shows the table, asks before it
writes (--yes does not ask, --dry-run writes nothing) and takes the booking
keys from --rules F (default: the file "rules" in the main directory).
Profiles for --profile: comdirect commerzbank deutsche-bank dkb ing sparkasse
volksbank. Exit status 0 imported or nothing new, 1 refused, 2 bad input.

Options (each also read from the environment as KASSANDO_<NAME>, e.g.
KASSANDO_MAIN_DIR):
  --main-dir DIR        main directory (default $XDG_DATA_HOME/kassando);
                        holds KSD.TMP, KSD-PRT.INI, *.PRT and exported lists
  --data-dir PATH       folder of the account files (default: the main directory)
  --drive X=DIR         map DOS drive X: to a host folder (C: is the main directory)
  --accounts N          accounts per file for runs that choose none (1..10, default 3)
  --today DD.MM.YY      work with this date instead of the system date
  --printer SETTING     file:PATH (append), dev:PATH (device), cmd:COMMAND
                        (spooler run without a shell, e.g. "cmd:lp -o raw");
                        default: file LPT1.PRN in the main directory (raw),
                        ausdruck-%n.pdf there (pdf)
  --print-format raw|pdf
                        raw: the bytes as the printer profile gives them
                        (default); pdf: every printout as one PDF document,
                        file:PATH replaced by each printout (%n in PATH numbers
                        them), cmd:COMMAND gets it on its standard input
                        (e.g. "cmd:lp"); dev: takes only raw
  --paper a4|letter     paper of the PDF printouts (default a4)
  --sound on|off        warning tones (default on)
  --graphics auto|sixel|text
                        how charts are shown (default auto)
  --headless            run without a terminal: keys from --keys/--keys-file
  --keys SCRIPT         key script, e.g. '"12,50" ENTER ESC F9 ALT+1'
  --keys-file FILE      key script from a file
  --screens FILE        write every screen shown at a key wait as a JSON line
  --graphics-dir DIR    write graphics screens as PNG files (headless)
  --screens-png DIR     write every recorded text screen as a PNG file (headless)
  --key-log FILE        append the name of every key read to FILE
  --reset-settings      write the standard KSD.TMP and KSD-PRT.INI again
  --help                this text
  --version             the version

Environment: KASSANDO_CODING_TEXT sets the text mixed into the key of coded
files (files coded under another text cannot be opened).
)";
}

}  // namespace ksd
