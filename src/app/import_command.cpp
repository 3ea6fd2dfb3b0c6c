#include "app/import_command.hpp"

#include <iomanip>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/command_file.hpp"
#include "app/command_line.hpp"
#include "app/command_save.hpp"
#include "app/command_text.hpp"
#include "import/bank_profile.hpp"
#include "import/import_plan.hpp"
#include "import/import_text.hpp"
#include "import/statement_file.hpp"
#include "model/date.hpp"
#include "model/integer_text.hpp"
#include "model/ledger_ops.hpp"
#include "model/text_blanks.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "store/account_file_lock.hpp"

namespace ksd {
namespace {

constexpr int kImported = 0, kRefused = 1, kBadInput = 2;

struct ImportArgs {
  std::string file;
  int account = 0;
  std::vector<std::string> statements;
  StatementFormat format = StatementFormat::Auto;
  std::string profile, profileFile, rules, today;
  bool dryRun = false, yes = false;
  StatementOptions reading;  // --skip-bad-lines, --statement-account
  std::optional<int> passwordFd;
};

// Throws std::invalid_argument with the message for the user.
ImportArgs importArgsOf(const CommandArguments& read) {
  ImportArgs a;
  a.file = read.file;
  a.account = read.number("account").value_or(0);
  a.statements = read.operands;
  static const std::pair<const char*, StatementFormat> kFormats[] = {
      {"auto", StatementFormat::Auto},
      {"camt", StatementFormat::Camt},
      {"mt940", StatementFormat::Mt940},
      {"csv", StatementFormat::Csv}};
  for (auto [name, format] : kFormats)
    if (read.text("format") == name) a.format = format;
  a.profile = read.text("profile");
  a.profileFile = read.text("profile-file");
  a.rules = read.text("rules");
  a.today = read.text("today");
  a.dryRun = read.has("dry-run");
  a.yes = read.has("yes");
  a.reading.skipBadLines = read.has("skip-bad-lines");
  a.reading.account = read.text("statement-account");
  a.passwordFd = read.number("password-fd");
  if (a.account == 0) throw std::invalid_argument("--account takes an account from 1 on");
  if (!a.profile.empty() && !a.profileFile.empty())
    throw std::invalid_argument("--profile and --profile-file exclude each other");
  return a;
}

// The same error with the file it was found in named first.
std::invalid_argument inFile(const std::string& path, const std::invalid_argument& e) {
  return std::invalid_argument(path + ": " + e.what());
}

// Throws std::invalid_argument with the message for the user.
std::vector<BankProfile> profilesFor(const ImportArgs& a) {
  if (!a.profileFile.empty()) {
    std::string text;
    if (!readHostFile(a.profileFile, text))
      throw std::invalid_argument("cannot read " + a.profileFile);
    try {
      return {parseBankProfile(a.profileFile, text)};
    } catch (const std::invalid_argument& e) {
      throw inFile(a.profileFile, e);
    }
  }
  if (a.profile.empty()) return shippedBankProfiles();
  for (const BankProfile& p : shippedBankProfiles())
    if (p.name == a.profile) return {p};
  std::string error = "no profile '" + a.profile + "'; the profiles are";
  for (const BankProfile& p : shippedBankProfiles()) error += " " + p.name;
  throw std::invalid_argument(error);
}

// Throws std::invalid_argument with the message for the user.
std::vector<ImportRule> rulesFor(const ImportArgs& a, const CommandSetting& setting) {
  std::string path = a.rules.empty() ? setting.mainDirectory + "/rules" : a.rules;
  std::string text;
  if (!readHostFile(path, text)) {
    if (a.rules.empty()) return {};  // no rules file: no rules
    throw std::invalid_argument("cannot read " + path);
  }
  try {
    return parseImportRules(text);
  } catch (const std::invalid_argument& e) {
    throw inFile(path, e);
  }
}

// The working date: --today, else the launcher's, else the system's.
// Throws std::invalid_argument when it is no date.
std::string workingDate(const ImportArgs& a, const CommandSetting& setting) {
  std::string d = !a.today.empty() ? a.today : setting.today;
  if (d.empty()) {
    CalendarDate t = SystemClock().today();
    return dateText(t.day, t.month, t.year);
  }
  if (!isCalendarDate(d)) throw std::invalid_argument("--today takes DD.MM.YY");
  return d;
}

const char* fateText(const PlannedLine& p) {
  switch (p.fate) {
    case LineFate::New:
      return "new";
    case LineFate::AlreadyBooked:
      return "already booked as Nr. ";
    default:
      return "skipped: ";
  }
}

void printTable(const ImportPlan& plan, int scale, std::ostream& out) {
  out << "date      " << std::setw(12) << "amount"
      << "  key  text" << std::string(kImportTextLength - 3, ' ') << "status\n";
  for (const PlannedLine& p : plan.lines) {
    std::string text = cp437ToUtf8(p.entry.text);
    out << std::setw(8) << std::left << p.entry.date << std::right << "  " << std::setw(12)
        << amountText(p.entry.amount, scale) << "  " << std::setw(3) << std::left
        << (p.fate == LineFate::New ? cp437ToUtf8(p.entry.key) : "") << "  " << text
        << std::string(kImportTextLength + 1 - std::min(p.entry.text.size(), kImportTextLength),
                       ' ')
        << std::right << fateText(p);
    if (p.fate == LineFate::AlreadyBooked) out << p.bookedAs;
    if (p.fate == LineFate::Skipped) out << p.why;
    out << "\n";
  }
}

void compareClosingBalance(const RunState& s, int account, const Statement& st,
                           const ClosingBalance& closing, std::ostream& out) {
  const int64_t perUnit = kStatementScale / s.amountScale;
  const int64_t booked = balanceAt(s, account, closing.date) * perUnit;
  out << st.source << ": closing balance " << dateTextOf(closing.date) << " "
      << amountText(closing.amount / perUnit, s.amountScale) << ": ";
  if (booked == closing.amount)
    out << "Kontostand stimmt\n";
  else
    out << "the account says " << amountText(booked / perUnit, s.amountScale)
        << ", a difference of " << amountText((booked - closing.amount) / perUnit, s.amountScale)
        << " (warning)\n";
}

// Every statement's closing balance; a file of several statements has one
// for each.
void compareClosingBalances(const RunState& s, int account,
                            const std::vector<Statement>& statements, std::ostream& out) {
  for (const Statement& st : statements) {
    for (const ClosingBalance& earlier : st.earlierClosings)
      compareClosingBalance(s, account, st, earlier, out);
    if (st.closing) compareClosingBalance(s, account, st, *st.closing, out);
  }
}

}  // namespace

int importCommand(const CommandArguments& args, const CommandSetting& setting, std::ostream& out,
                  std::ostream& err) {
  auto fail = [&](int status, const std::string& message) {
    err << "kassando import: " << message << "\n";
    return status;
  };
  ImportArgs a;
  std::string today;
  std::vector<BankProfile> profiles;
  std::vector<ImportRule> rules;
  try {
    a = importArgsOf(args);
    today = workingDate(a, setting);
    profiles = profilesFor(a);
    rules = rulesFor(a, setting);
  } catch (const std::invalid_argument& e) {
    return fail(kBadInput, e.what());
  }

  std::vector<Statement> statements;
  for (const std::string& path : a.statements) {
    std::string bytes, note;
    if (!readHostFile(path, bytes)) return fail(kBadInput, "cannot read " + path);
    try {
      statements.push_back(readStatement(bytes, a.format, profiles, note, a.reading));
    } catch (const StatementError& e) {
      return fail(kBadInput, path + ": " + e.what() + "; nothing was imported");
    }
    statements.back().source = path;
    out << path << ": " << note << ", " << statements.back().lines.size() << " lines\n";
    for (const std::string& skipped : statements.back().skippedLines)
      out << path << ": skipped " << skipped << "\n";
  }

  const FileLock lock = lockFileForCommand(a.file);
  if (lock.heldByOther())
    return fail(kRefused, a.file + " is open in a session or another command (process " +
                              std::to_string(lock.holder().pid) + " on " + lock.holder().host +
                              "); leave it there first");
  if (!lock.held())
    return fail(kRefused, a.file + ": its lock file cannot be used (" +
                              lockProblemMessage(lock.problem()) + "); nothing was imported");
  CommandLoad load =
      loadFileForCommand(a.file, a.passwordFd, setting.codingText, KeepPassword::Yes);
  if (!load.loaded()) return fail(kRefused, a.file + ": " + load.reason());
  RunState& s = load.file().state;
  std::string& password = load.file().password;
  if (a.account > s.lastAccountIndex + 1)
    return fail(kBadInput,
                "the file has " + std::to_string(s.lastAccountIndex + 1) + " account(s)");
  s.workingDate = today;
  s.workingDateNumber = dateNumber(today);
  const int account = a.account - 1;

  ImportPlan plan = planImport(s, account, statements, rules);
  out << "account " << a.account << " (" << cp437ToUtf8(trimBlanks(s.account(account).name))
      << "): balance before " << amountText(endBalance(s, account), s.amountScale) << "\n";
  printTable(plan, s.amountScale, out);
  if (!plan.refusal.empty()) return fail(kRefused, plan.refusal + "; nothing was imported");
  if (!bookImport(s, account, plan))
    return fail(kRefused,
                "the account is full and its oldest bookings cannot be folded; "
                "nothing was imported");
  out << "balance after " << amountText(endBalance(s, account), s.amountScale) << "\n";
  compareClosingBalances(s, account, statements, out);
  const int fresh = plan.newCount();
  out << fresh << " new, " << plan.lines.size() - static_cast<size_t>(fresh) << " not booked\n";
  if (a.dryRun) {
    out << "dry run: nothing was written\n";
    return kImported;
  }
  if (fresh == 0) {
    out << "nothing new\n";
    return kImported;
  }
  // Nothing is written that its reader was not shown.
  if (!out.flush())
    return fail(kOutputLost, "the table could not be written out; nothing was imported");
  if (!a.yes) {
    std::string answer;
    if (!setting.ask || !setting.ask("Import " + std::to_string(fresh) + " new bookings into " +
                                         a.file + "? [y/N] ",
                                     answer))
      return fail(kRefused, "no terminal to confirm on; --yes imports without asking");
    answer = std::string(trimBlanks(answer));
    if (answer != "y" && answer != "Y" && answer != "j" && answer != "J" && answer != "yes" &&
        answer != "ja")
      return fail(kRefused, "not confirmed; nothing was imported");
  }
  const CommandSave saved = saveFileForCommand(a.file, s, password);
  password.assign(password.size(), '\0');
  if (!saved.saved) return fail(kRefused, saved.reason);
  if (!saved.warning.empty()) err << "kassando import: " << saved.warning << "\n";
  out << "imported " << fresh << " bookings into " << a.file << " (previous version "
      << "kept as .OLD)\n";
  return kImported;
}

}  // namespace ksd
