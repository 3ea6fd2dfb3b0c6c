#include "app/launcher.hpp"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "app/command_line.hpp"
#include "app/command_table.hpp"
#include "app/default_files.hpp"
#include "app/handover_file.hpp"
#include "app/launcher_options.hpp"
#include "app/program.hpp"
#include "model/date.hpp"
#include "model/integer_text.hpp"
#include "platform/headless/recording_display.hpp"
#include "platform/headless/script_keyboard.hpp"
#include "platform/host.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

// The version is the project version of CMakeLists.txt.
constexpr const char* kVersion = "kassando " KSD_VERSION;

// --today as the day it names; the option reader has checked it.
std::optional<CalendarDate> todayOf(const std::string& t) {
  if (t.empty()) return std::nullopt;
  auto part = [&](size_t at) { return parseInteger(std::string_view(t).substr(at, 2)).value(); };
  return CalendarDate{part(0), part(3), fullYear(part(6))};
}

// KSD.TMP carries the launcher's block into every run. Readable colours and
// month names are kept; a damaged file is left alone for the run to report.
void writeHandOver(const LauncherOptions& o) {
  const std::string path = o.mainDir + "/" + kHandOverFileName;
  HandOver h = standardHandOver(o.accounts, o.codingText);
  h.strongEncryption = o.strongEncryption;
  std::string existing;
  // A link at its name is the launcher's file no more than any other: it is
  // replaced, never read or written through.
  if (!o.resetSettings && !hostIsLink(path) && readHostFile(path, existing, kSettingsFileBytes)) {
    try {
      HandOver old = parseHandOver(existing);
      h.colorTable = old.colorTable;
      h.monthLengths = old.monthLengths;
      h.monthNames = old.monthNames;
    } catch (const RunError&) {
      return;
    }
  }
  const std::string bytes = handOverBytes(h);
  if (bytes == existing) return;
  // The run removes it when it ends at the file selection, so it is written
  // at nearly every start: two syncs would be most of the start-up's time,
  // and a copy lost in a crash is written again from the same settings.
  if (!writeHostFileAtomically(path, bytes, Durability::ForTheRun))
    throw std::runtime_error(path + " ist nicht schreibbar");
}

void prepareMainDirectory(const LauncherOptions& o) {
  if (!ensureHostFolder(o.mainDir))
    throw std::runtime_error(o.mainDir + " lässt sich nicht anlegen");
  const std::string profile = o.mainDir + "/" + kMainProfileName;
  if (o.resetSettings || !hostFileExists(profile)) {
    if (!writeHostFileAtomically(profile, plainPrinterProfileBytes()))
      throw std::runtime_error(profile + " ist nicht schreibbar");
  }
}

std::string keyScript(const LauncherOptions& o) {
  std::string script = o.keys;
  if (!o.keysFile.empty()) {
    std::string file;
    constexpr uint64_t kKeyScriptBytes = 16ull << 20;
    if (!readHostFile(o.keysFile, file, kKeyScriptBytes))
      throw std::runtime_error(o.keysFile + " ist nicht lesbar (höchstens 16 MB)");
    script += "\n" + file;
  }
  return script;
}

void buildPlatform(Platform& p, const LauncherOptions& o, const TerminalFactory& terminal) {
  if (auto today = todayOf(o.today))
    p.clock = std::make_unique<FixedClock>(*today);
  else
    p.clock = std::make_unique<SystemClock>();
  p.files = std::make_unique<HostDosFiles>(o.mainDir, o.drives);
  p.printer = makeFormattedPrinter(printerSettingOf(o), o.printFormat, o.paper, o.spoolerTimeout);
  if (o.headless) {
    auto display =
        std::make_unique<RecordingDisplay>(o.screensFile, o.graphicsDir, o.screensPngDir);
    display->setKeepAll(false);  // what was asked for is written as it is shown
    p.display = std::move(display);
    p.keyboard = std::make_unique<ScriptKeyboard>(parseKeyScript(keyScript(o)));
    p.sound = std::make_unique<RecordingSound>();
  } else {
    terminal(p, TerminalOptions{o.sound, o.graphics, o.keyLog});
  }
}

std::string firstCommandLine(const LauncherOptions& o, Clock& clock) {
  CalendarDate d = clock.today();
  CommandLine c;
  c.date = dateText(d.day, d.month, d.year);
  c.accountLetter = '@';  // before A: the default count from KSD.TMP
  c.openLetter = '`';
  c.dataDirectory = o.dataDir.empty() ? "C:\\" : o.dataDir;
  if (c.dataDirectory.back() != '\\' && c.dataDirectory.back() != '/') c.dataDirectory += '\\';
  return c.text();
}

RunOutcome runLoop(const LauncherOptions& o, const TerminalFactory& terminal) {
  Platform platform;
  buildPlatform(platform, o, terminal);
  std::string commandLine = firstCommandLine(o, *platform.clock);
  for (;;) {
    writeHandOver(o);
    RunOutcome outcome;
    try {
      outcome = runProgram(commandLine, platform);
    } catch (const EndOfScript&) {
      return {};  // a headless script ran out: end at once, nothing saved
    }
    if (!outcome.restart) return outcome;
    commandLine = outcome.commandLine;
  }
}

// A command's output goes to standard output; one that did not reach its
// reader whole is an error of its own, whatever the command came to.
int runCommandLine(const LauncherOptions& o, bool standardOutputClosed) {
  const std::string& name = o.command[0];
  if (findCommand(name) && standardOutputClosed) {
    std::cerr << "kassando " << name << ": die Standardausgabe ist geschlossen\n";
    return kOutputLost;
  }
  const int status = runCommand(
      o.command,
      {o.codingText, o.mainDir, o.today, readLineFromTerminal, readSecretFromTerminal, {}},
      std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout.good() || !closeStandardOutput()) {
    std::cerr << "kassando " << name << ": die Ausgabe ließ sich nicht ganz schreiben\n";
    return kOutputLost;
  }
  return status;
}

}  // namespace

int launch(int argc, char** argv, const TerminalFactory& terminal) {
  const bool standardOutputClosed = (openClosedStandardDescriptors() & 2) != 0;
  LauncherOptions options;
  try {
    options =
        parseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc), hostEnvironment());
    resolveRelativeFolders(options, hostCurrentDirectory());
  } catch (const std::invalid_argument& e) {
    std::cerr << "kassando: " << e.what() << "\n(kassando --help zeigt die Optionen)\n";
    return 2;
  }
  if (options.help) {
    std::cout << launcherHelp();
    return 0;
  }
  if (options.version) {
    std::cout << kVersion << "\n";
    return 0;
  }
  if (!options.command.empty()) return runCommandLine(options, standardOutputClosed);
  // A save into a folder that is not there would fail only at the end of
  // the session, with every booking of it.
  if (!options.dataDir.empty() && options.dataDir[0] == '/' && !hostFolderExists(options.dataDir)) {
    std::cerr << "kassando: der Datenordner " << options.dataDir << " fehlt\n";
    return 2;
  }
  try {
    prepareMainDirectory(options);
    // The platform, and with it the terminal, is gone before anything is said.
    RunOutcome end = runLoop(options, terminal);
    if (!end.message.empty()) std::cerr << "kassando: " << end.message << "\n";
    return end.exitStatus;
  } catch (const std::exception& e) {
    std::cerr << "kassando: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace ksd
