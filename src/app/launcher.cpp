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
#include "platform/huge_page_heap.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

// The version is the project version of CMakeLists.txt.
constexpr const char* kVersion = "kassando " KSD_VERSION;
// One huge page for a session's heap: the tables of the accounts, the bytes
// of the file that is opened and those of its save fit in it for files of
// some thousand lines, and a larger one goes on in ordinary pages.
constexpr size_t kSessionHeapBytes = size_t{2} << 20;

// --today as the day it names; the option reader has checked it.
std::optional<CalendarDay> todayOf(const std::string& t) {
  if (t.empty()) return std::nullopt;
  auto part = [&](size_t at) { return parseInteger(std::string_view(t).substr(at, 2)).value(); };
  return CalendarDay{fullYear(part(6)), part(3), part(0)};
}

// The KSD.TMP there is to keep settings from: none when it is missing, a
// link (the launcher's file no more than any other: it is replaced, never
// read or written through), larger than a settings file or unreadable.
std::optional<std::string> handOverToKeep(const LauncherOptions& o, DosFiles& files,
                                          const std::string& path) {
  if (o.resetSettings || hostIsLink(path)) return std::nullopt;
  try {
    return files.readFile(path, kSettingsFileBytes);
  } catch (const RunError&) {
    return std::nullopt;
  }
}

void writeFile(DosFiles& files, const std::string& path, const std::string& bytes,
               Durability durability = Durability::Synced) {
  try {
    writeFileAtomically(files, path, bytes, std::nullopt, durability);
  } catch (const RunError&) {
    throw std::runtime_error(path + " ist nicht schreibbar");
  }
}

// KSD.TMP carries the launcher's block into every run. Readable colours and
// month names are kept; a damaged file is left alone for the run to report.
void writeHandOver(const LauncherOptions& o, DosFiles& files) {
  const std::string path = o.mainDir + "/" + kHandOverFileName;
  HandOver h = standardHandOver(o.accounts, o.codingText);
  h.strongEncryption = o.strongEncryption;
  const std::optional<std::string> existing = handOverToKeep(o, files, path);
  if (existing) {
    try {
      HandOver old = parseHandOver(*existing);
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
  writeFile(files, path, bytes, Durability::ForTheRun);
}

void prepareMainDirectory(const LauncherOptions& o, DosFiles& files) {
  if (!ensureHostFolder(o.mainDir))
    throw std::runtime_error(o.mainDir + " lässt sich nicht anlegen");
  const std::string profile = o.mainDir + "/" + kMainProfileName;
  if (o.resetSettings || !hostFileExists(profile))
    writeFile(files, profile, plainPrinterProfileBytes());
}

std::string keyScript(const LauncherOptions& o, DosFiles& files) {
  std::string script = o.keys;
  if (!o.keysFile.empty()) {
    constexpr uint64_t kKeyScriptBytes = 16ull << 20;
    try {
      script += "\n" + files.readFile(o.keysFile, kKeyScriptBytes);
    } catch (const RunError&) {
      throw std::runtime_error(o.keysFile + " ist nicht lesbar (höchstens 16 MB)");
    }
  }
  return script;
}

void buildPlatform(Platform& p, const LauncherOptions& o, const TerminalFactory& terminal,
                   DosFiles& launcherFiles) {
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
    p.keyboard = std::make_unique<ScriptKeyboard>(parseKeyScript(keyScript(o, launcherFiles)));
    p.sound = std::make_unique<RecordingSound>();
  } else {
    terminal(p, TerminalOptions{o.sound, o.graphics, o.keyLog});
  }
}

std::string firstCommandLine(const LauncherOptions& o, Clock& clock) {
  CommandLine c;
  c.date = dateText(clock.today());
  c.accountLetter = '@';  // before A: the default count from KSD.TMP
  c.openLetter = '`';
  c.dataDirectory = o.dataDir.empty() ? "C:\\" : o.dataDir;
  if (c.dataDirectory.back() != '\\' && c.dataDirectory.back() != '/') c.dataDirectory += '\\';
  return c.text();
}

RunOutcome runLoop(const LauncherOptions& o, const TerminalFactory& terminal,
                   DosFiles& launcherFiles) {
  Platform platform;
  buildPlatform(platform, o, terminal, launcherFiles);
  std::string commandLine = firstCommandLine(o, *platform.clock);
  for (;;) {
    writeHandOver(o, launcherFiles);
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
  return launch(argc, argv, terminal, hostPathFiles());
}

int launch(int argc, char** argv, const TerminalFactory& terminal, DosFiles& launcherFiles) {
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
    prepareMainDirectory(options, launcherFiles);
    placeHeapInHugePages(kSessionHeapBytes);
    // The platform, and with it the terminal, is gone before anything is said.
    RunOutcome end = runLoop(options, terminal, launcherFiles);
    if (!end.message.empty()) std::cerr << "kassando: " << end.message << "\n";
    return end.exitStatus;
  } catch (const std::exception& e) {
    std::cerr << "kassando: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace ksd
