#include "app/command_table.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "app/encryption_commands.hpp"
#include "app/export_formats.hpp"
#include "app/file_commands.hpp"
#include "app/import_command.hpp"
#include "app/option_words.hpp"
#include "app/report_command.hpp"
#include "import/bank_profile.hpp"
#include "model/integer_text.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"

namespace ksd {
namespace {

using Kind = CommandOption::Kind;

constexpr CommandOption kPasswordFd{"password-fd", Kind::Number, "N"};

std::string profileNames() {
  std::string line = "Profile für --profile:";
  for (const BankProfile& p : shippedBankProfiles()) line += " " + p.name;
  return line + ".";
}

const CommandEntry kCommands[] = {
    {"check",
     "",
     {kPasswordFd},
     {"liest eine Kontodatei ohne Bildschirm und sagt, ob sie fehlerfrei ist."},
     {{0, "fehlerfrei"},
      {1, "fehlerhaft"},
      {2, "falscher Aufruf"},
      {kOutputLost, "Ausgabe nicht geschrieben"}},
     checkCommand},
    {"export",
     "",
     {{"format", Kind::Choice, kExportFormatNames, true},
      {"account", Kind::Number, "N"},
      kPasswordFd},
     {"schreibt jede Buchung der Datei (oder des Kontos N) in UTF-8 auf die",
      "Standardausgabe: als CSV für Skripte (csv) oder eine deutsche",
      "Tabellenkalkulation (csv-de) oder als Journal, das hledger und ledger lesen",
      "(journal; hledger: mit den Daueraufträgen, die nur hledger lesen kann)."},
     {{0, "geschrieben"},
      {1, "abgelehnt"},
      {2, "falscher Aufruf"},
      {kOutputLost, "Ausgabe nicht geschrieben"}},
     exportCommand},
    {"import",
     "AUSZUG...",
     {{"account", Kind::Number, "N", true},
      {"format", Kind::Choice, "camt|mt940|csv|auto"},
      {"profile", Kind::Text, "NAME"},
      {"profile-file", Kind::Text, "F"},
      {"statement-account", Kind::Text, "IBAN"},
      {"skip-bad-lines", Kind::Flag, ""},
      {"rules", Kind::Text, "F"},
      {"dry-run", Kind::Flag, ""},
      {"yes", Kind::Flag, ""},
      kPasswordFd,
      {"today", Kind::Text, "TT.MM.JJ"}},
     {"bucht die neuen Zeilen von Kontoauszügen (CAMT.053/.052, MT940, CSV des",
      "deutschen Online-Bankings) in das Konto N: zeigt die Tabelle, fragt vor dem",
      "Schreiben (--yes fragt nicht, --dry-run schreibt nichts) und nimmt die",
      "Schlüssel aus --rules F (sonst aus der Datei \"rules\" im Hauptverzeichnis)."},
     {{0, "importiert oder nichts Neues"},
      {1, "abgelehnt"},
      {2, "falsche Eingabe"},
      {kOutputLost, "Ausgabe nicht geschrieben"}},
     importCommand,
     profileNames},
    {"report",
     "",
     {{"month", Kind::Text, "MM.JJJJ"},
      {"year", Kind::Text, "JJJJ"},
      {"account", Kind::Number, "N"},
      {"format", Kind::Choice, "text|csv|csv-de|pdf"},
      kPasswordFd,
      {"today", Kind::Text, "TT.MM.JJ"}},
     {"zeigt den Monat (den Arbeitsmonat oder --month) oder das Jahr nach",
      "Schlüssel, für alle Konten oder das Konto N: Einnahmen und Ausgaben gegen den",
      "Vorzeitraum, die Budgets aus DATEI.BUD und was davon übrig ist, was",
      "Umbuchungen bewegt haben, und den voraussichtlichen Saldo aus den",
      "Daueraufträgen; als Text in 80 Spalten, CSV (csv-de: Semikolons und",
      "Dezimalkommas) oder PDF. Schreibt nichts."},
     {{0, "geschrieben"},
      {1, "abgelehnt"},
      {2, "falscher Aufruf"},
      {kOutputLost, "Ausgabe nicht geschrieben"}},
     reportCommand},
    {"encrypt",
     "",
     {kPasswordFd},
     {"verschlüsselt eine uncodierte oder codierte Datei an ihrem Platz stark",
      "(Argon2id und XChaCha20-Poly1305): das neue Kennwort wird zweimal am",
      "Terminal erfragt oder von --password-fd N gelesen, nach dem Kennwort einer",
      "codierten Datei, eines je Zeile."},
     {{0, "umgewandelt"}, {1, "abgelehnt"}, {2, "falscher Aufruf"}},
     encryptCommand},
    {"decrypt",
     "",
     {kPasswordFd},
     {"macht aus einer stark verschlüsselten Datei an ihrem Platz eine uncodierte."},
     {{0, "umgewandelt"}, {1, "abgelehnt"}, {2, "falscher Aufruf"}},
     decryptCommand},
};

const CommandOption* findOption(const CommandEntry& command, std::string_view name) {
  for (const CommandOption& option : command.options)
    if (option.name == name) return &option;
  return nullptr;
}

std::string optionText(const CommandOption& option) {
  std::string text = "--" + std::string(option.name);
  if (option.kind != Kind::Flag) text += " " + std::string(option.value);
  return text;
}

// "csv, mt940 oder auto" of "csv|mt940|auto".
std::string choicesText(std::string_view choices) {
  std::string text(choices);
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', bar))
    text.replace(bar, 1, text.find('|', bar + 1) == std::string::npos ? " oder " : ", ");
  return text;
}

bool isChoice(std::string_view choices, std::string_view value) {
  size_t start = 0;
  for (;;) {
    const size_t bar = choices.find('|', start);
    if (choices.substr(start, bar - start) == value) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

// A whole number from 0 to 1000000: an account, a file descriptor.
std::optional<int> commandNumber(const std::string& text) {
  const std::optional<int> n = parseInteger(text, {.leadingSpace = true, .plusSign = true});
  if (!n || *n < 0 || *n > 1000000) return std::nullopt;
  return n;
}

void checkValue(const CommandOption& option, const std::string& value) {
  const std::string name = "--" + std::string(option.name);
  if (option.kind == Kind::Number && !commandNumber(value))
    throw std::invalid_argument(name + " nimmt eine Zahl, nicht '" + value + "'");
  if (option.kind == Kind::Choice && !isChoice(option.value, value))
    throw std::invalid_argument(name + " nimmt " + choicesText(option.value) + ", nicht '" + value +
                                "'");
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return cp437Upper(a) == cp437Upper(b);
}

// The account file a word names: NAME.KTO as it is, NAME for the NAME.KTO
// that exists (in whatever case the folder spells it). A file under another
// extension (NAME.OLD, a backup) is never taken for the account file, and a
// name that means no file is not made one by a command that writes.
std::string accountFileOf(const std::string& word, DosFiles& files) {
  const size_t slash = word.rfind('/');
  const std::string_view name =
      std::string_view(word).substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    if (equalNoCase(name.substr(dot), ".KTO")) return word;
    throw std::invalid_argument(word + " ist keine Kontodatei: die Befehle nehmen NAME.KTO");
  }
  const std::string withExtension = utf8ToCp437(word + ".KTO");
  if (!files.exists(withExtension))
    throw std::invalid_argument("es gibt keine Kontodatei " + word + ".KTO");
  const std::string host = files.hostPath(withExtension);
  return word.substr(0, word.size() - name.size()) + host.substr(host.rfind('/') + 1);
}

// The columns a UTF-8 text takes on the terminal: one a character.
size_t columnsOf(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Words after `first`, broken before a word that would pass 80 columns;
// every further line starts with `indent`.
std::string wrapWords(const std::string& first, const std::string& indent,
                      const std::vector<std::string>& words) {
  constexpr size_t kWidth = 80;
  std::string text = first;
  size_t column = columnsOf(first);
  for (const std::string& word : words) {
    const size_t width = columnsOf(word);
    if (column + 1 + width > kWidth) {
      text += "\n" + indent + word;
      column = indent.size() + width;
    } else {
      text += " " + word;
      column += 1 + width;
    }
  }
  return text + "\n";
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::vector<std::string> usageWords(const CommandEntry& command) {
  std::vector<std::string> words = {"DATEI.KTO"};
  for (const CommandOption& option : command.options)
    if (option.required) words.push_back(optionText(option));
  if (!command.operands.empty()) words.emplace_back(command.operands);
  for (const CommandOption& option : command.options)
    if (!option.required) words.push_back("[" + optionText(option) + "]");
  return words;
}

}  // namespace

std::optional<int> CommandArguments::number(std::string_view name) const {
  if (!has(name)) return std::nullopt;
  return commandNumber(text(name));
}

std::span<const CommandEntry> commands() {
  return kCommands;
}

const CommandEntry* findCommand(std::string_view name) {
  for (const CommandEntry& command : kCommands)
    if (command.name == name) return &command;
  return nullptr;
}

std::string usageOf(const CommandEntry& command) {
  std::string text(command.name);
  for (const std::string& word : usageWords(command)) text += " " + word;
  return text;
}

CommandArguments readCommandArguments(const CommandEntry& command,
                                      const std::vector<std::string>& words, DosFiles& files) {
  CommandArguments read;
  std::vector<std::string> operands;
  readOptionWords(
      words, 1,
      [&](std::string_view name) -> std::optional<bool> {
        const CommandOption* option = findOption(command, name);
        if (!option) return std::nullopt;
        return option->kind != Kind::Flag;
      },
      [&](std::string_view name, const std::string& value) {
        checkValue(*findOption(command, name), value);
        read.options.insert_or_assign(std::string(name), value);
      },
      [&](const std::string& word) {
        operands.push_back(word);
        return true;
      });
  const std::string takes =
      std::string(command.name) + " nimmt " + usageOf(command).substr(command.name.size() + 1);
  if (operands.empty()) throw std::invalid_argument("welche Datei? " + takes);
  if (command.operands.empty() && operands.size() > 1)
    throw std::invalid_argument("unerwartetes Argument '" + operands[1] + "'");
  if (!command.operands.empty() && operands.size() < 2) throw std::invalid_argument(takes);
  for (const CommandOption& option : command.options)
    if (option.required && !read.has(option.name)) throw std::invalid_argument(takes);
  read.file = accountFileOf(operands[0], files);
  read.operands.assign(operands.begin() + 1, operands.end());
  return read;
}

int runCommand(const std::vector<std::string>& words, const CommandSetting& setting,
               std::ostream& out, std::ostream& err) {
  const CommandEntry* command = words.empty() ? nullptr : findCommand(words[0]);
  if (!command) {
    err << "kassando: unbekannter Befehl '" << (words.empty() ? "" : words[0]) << "'\n";
    return 2;
  }
  SystemClock systemClock;
  CommandSetting onThePlatform = setting;
  if (!onThePlatform.files) onThePlatform.files = &hostCommandFiles();
  if (!onThePlatform.clock) onThePlatform.clock = &systemClock;
  CommandArguments arguments;
  try {
    arguments = readCommandArguments(*command, words, *onThePlatform.files);
  } catch (const std::invalid_argument& e) {
    err << "kassando " << command->name << ": " << e.what() << "\n";
    return 2;
  }
  return command->run(arguments, onThePlatform, out, err);
}

std::string commandUsageLines() {
  std::string lines;
  for (const CommandEntry& command : kCommands)
    lines += wrapWords("       kassando " + std::string(command.name), std::string(16, ' '),
                       usageWords(command));
  return lines;
}

std::string commandsHelp() {
  const std::string indent(8, ' ');
  std::string help =
      "Befehle (DATEI.KTO eine Kontodatei, DATEI ohne Endung die DATEI.KTO, die es\n"
      "gibt; das Kennwort einer codierten Datei vom Terminal oder --password-fd):\n";
  for (const CommandEntry& command : kCommands) {
    std::string text;
    for (std::string_view line : command.help) text += " " + std::string(line);
    if (command.moreHelp) text += " " + command.moreHelp();
    text += " Rückgabewert:";
    for (const ExitStatus& e : command.exits)
      text += " " + std::to_string(e.status) + " " + std::string(e.meaning) + ",";
    text.back() = '.';
    const std::string name(command.name);
    help +=
        wrapWords(name + std::string(indent.size() - 1 - name.size(), ' '), indent, wordsOf(text));
  }
  return help;
}

}  // namespace ksd
