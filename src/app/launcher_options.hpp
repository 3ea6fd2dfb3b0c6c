#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.hpp"
#include "print/pdf_printer.hpp"

namespace ksd {

// The launcher's settings, from the command line and the KASSANDO_... environment.
struct LauncherOptions {
  std::string mainDir;  // host folder
  std::string dataDir;  // DOS or host path; empty = the main directory
  std::map<char, std::string> drives;
  int accounts = 3;     // default account count 1..10
  std::string today;    // tt.mm.jj; empty = the system date
  std::string printer;  // printer setting; empty = file LPT1.PRN in the main dir
  std::chrono::seconds spoolerTimeout = kDefaultSpoolerLimit;
  PrintFormat printFormat = PrintFormat::Raw;
  PaperSize paper = PaperSize::A4;
  bool sound = true;
  bool strongEncryption = false;  // coded saves write the strong form
  GraphicsMode graphics = GraphicsMode::Auto;
  bool headless = false;
  std::string keys;  // key script
  std::string keysFile;
  std::string screensFile;
  std::string graphicsDir;
  std::string screensPngDir;
  std::string keyLog;
  bool resetSettings = false;
  bool help = false;
  bool version = false;
  std::string codingText;            // from KASSANDO_CODING_TEXT, else the standard one
  std::vector<std::string> command;  // subcommand and its arguments (check, export)
};

// Parses argv (without argv[0]) over the environment's values. Throws
// std::invalid_argument with a message for a bad option.
LauncherOptions parseLauncherOptions(const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& environment);

// Takes the host folders given relative (main directory, data directory,
// drives) against currentDirectory, as every command-line tool does; DOS
// paths (C:\DATEN) and absolute folders stay as they are.
void resolveRelativeFolders(LauncherOptions& options, const std::string& currentDirectory);

// One launcher option: its name without "--", the value it takes as --help
// shows it (empty for a flag), the environment variable that also sets it
// (empty for none), its help lines, and what it sets.
struct LauncherOption {
  std::string_view name;
  std::string_view value;
  std::string_view environment;
  std::vector<std::string_view> help;
  void (*apply)(LauncherOptions&, const std::string& value);
};

// The table of all options, in the order --help lists them.
std::span<const LauncherOption> launcherOptions();

std::string launcherHelp();

// The printer setting a run uses: --printer, with a relative file: path
// taken from the main directory like every other file the program writes,
// or the default (LPT1.PRN, or ausdruck-%n.pdf, in the main directory).
std::string printerSettingOf(const LauncherOptions& o);

}  // namespace ksd
