/*
 * Books the lines of bank statements into one account of a ledger file and prints in German what
 * it did or why it refused. Arguments, profiles, rules and statements are read before the ledger
 * file is locked and loaded. Due entries are then booked, a plan gives each statement line its
 * fate, and the new lines are booked in memory. Balances are compared against those tables:
 * opening balances before the booking, closing balances after it. The file is written in one step
 * at the end, so an earlier return leaves it as it was. An event recorder collects due bookings
 * and folds from both booking steps for the report.
 */
#include "app/import_command.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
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
#include "model/due_entries.hpp"
#include "model/integer_text.hpp"
#include "model/ledger_ops.hpp"
#include "model/opening_bookings.hpp"
#include "model/text_blanks.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

// Exit statuses. kImported also covers a dry run and an import that found nothing new; kRefused
// stands for a lock, load, plan, booking, answer or save that stopped it; kBadInput for arguments
// and input files that cannot be used.
constexpr int kImported = 0, kRefused = 1, kBadInput = 2;
constexpr size_t kLineColumns = 80;

// The options in checked form. The account counts from 1 as the user types it, and importCommand
// subtracts 1 before it indexes the tables.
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
  // A missing --account becomes 0, so it meets the same message below as an explicit 0.
  a.account = read.number("account").value_or(0);
  a.statements = read.operands;
  static const std::pair<const char*, StatementFormat> kFormats[] = {
      {"auto", StatementFormat::Auto},
      {"camt", StatementFormat::Camt},
      {"mt940", StatementFormat::Mt940},
      {"csv", StatementFormat::Csv}};
  // A format text that matches no row, the empty one included, leaves the format at Auto.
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
  if (a.account == 0) throw std::invalid_argument("--account nimmt ein Konto ab 1");
  if (!a.profile.empty() && !a.profileFile.empty())
    throw std::invalid_argument("--profile und --profile-file schließen einander aus");
  return a;
}

// The same error with the file it was found in named first.
std::invalid_argument inFile(const std::string& path, const std::invalid_argument& e) {
  // Returns the new error instead of throwing it, so the throw stays visible at the caller.
  return std::invalid_argument(path + ": " + e.what());
}

// The bounds of what an import reads: a month's statement of a busy
// account is a few hundred kilobytes.
constexpr uint64_t kLargestStatementBytes = 100ull << 20;
// Shift by 20 gives 1,048,576 bytes, which readInput's message shows as 1024 KB.
constexpr uint64_t kLargestRulesBytes = 1ull << 20;

// A file an import reads, within its bound; false when it cannot be read.
// Throws std::invalid_argument when it is larger.
bool readInput(const CommandSetting& setting, const std::string& path, uint64_t maxBytes,
               std::string& bytes) {
  try {
    // An unreadable file is a plain false because its meaning differs by caller: a missing default
    // rules file is fine, a missing statement ends the import.
    return readCommandFile(*setting.files, path, bytes, maxBytes);
  } catch (const FileTooLarge&) {
    throw std::invalid_argument(path + " ist größer als " + std::to_string(maxBytes >> 10) +
                                " KB; nichts importiert");
  }
}

// What tells a statement file from another without keeping its bytes.
using Fingerprint = std::array<unsigned char, 32>;

// An unkeyed 32-byte hash of the whole content. Two paths with equal bytes give equal sums,
// whatever the files are called.
Fingerprint fingerprintOf(std::string_view bytes) {
  Fingerprint sum;
  crypto_generichash(sum.data(), sum.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  return sum;
}

// Throws std::invalid_argument with the message for the user.
std::vector<BankProfile> profilesFor(const ImportArgs& a, const CommandSetting& setting) {
  // A profile file replaces the shipped profiles altogether: the result then holds that one
  // profile. With neither option every shipped profile is a candidate, and with a name just the
  // one that matches.
  if (!a.profileFile.empty()) {
    std::string text;
    if (!readInput(setting, a.profileFile, kSettingsFileBytes, text))
      throw std::invalid_argument(a.profileFile + " ist nicht lesbar");
    try {
      return {parseBankProfile(a.profileFile, text)};
    } catch (const std::invalid_argument& e) {
      throw inFile(a.profileFile, e);
    }
  }
  if (a.profile.empty()) return shippedBankProfiles();
  for (const BankProfile& p : shippedBankProfiles())
    if (p.name == a.profile) return {p};
  // An unknown name is answered with the list of names that would have worked.
  std::string error = "kein Profil '" + a.profile + "'; die Profile sind";
  for (const BankProfile& p : shippedBankProfiles()) error += " " + p.name;
  throw std::invalid_argument(error);
}

// Throws std::invalid_argument with the message for the user.
ImportRules rulesFor(const ImportArgs& a, const CommandSetting& setting) {
  std::string path = a.rules.empty() ? setting.mainDirectory + "/rules" : a.rules;
  std::string bytes;
  if (!readInput(setting, path, kLargestRulesBytes, bytes)) {
    // Just the unreadable default file is forgiven. A default file that is too large or does not
    // parse still ends the import, as a named one does.
    if (a.rules.empty()) return {};  // no rules file: no rules
    throw std::invalid_argument(path + " ist nicht lesbar");
  }
  try {
    return parseImportRules(bytes);
  } catch (const std::invalid_argument& e) {
    throw inFile(path, e);
  }
}

// The working date: --today, else the launcher's, else the system's.
// Throws std::invalid_argument when it is no date.
std::string workingDate(const ImportArgs& a, const CommandSetting& setting) {
  std::string d = !a.today.empty() ? a.today : setting.today;
  // The clock is asked when neither --today nor the launcher gave a date; a date from either of
  // those goes through the calendar check below.
  if (d.empty()) {
    return dateText(setting.clock->today());
  }
  if (!isCalendarDate(d)) throw std::invalid_argument("--today nimmt ein Datum TT.MM.JJ");
  return d;
}

// What booking due entries and the import came to: the due lines booked and
// the folds of full accounts.
class ImportEvents : public LedgerEvents {
 public:
  // The sum of all folds of one account in this run, since an account can be folded more than
  // once.
  struct Fold {
    int count = 0;
    std::string until;  // date of the last booking folded
  };

  // Keeps a reference to the tables, so the loaded file must outlive this object.
  explicit ImportEvents(const RunState& state) : state_(state) {}
  void dueEntryBooked(int account, const EntrySlot& line) override {
    due.push_back({account, line});
  }
  void beforeFold(int account) override {
    // The first fold of an account creates its entry with count 0. Later folds add kFoldCount and
    // move the date on, so two folds report twice kFoldCount bookings up to the last date of the
    // second.
    Fold& f = folds[account];
    f.count += kFoldCount;
    // Must be read before the fold, while the oldest kFoldCount bookings still stand in their
    // slots; the last of them is at kFirstLedgerSlot + kFoldCount - 1.
    f.until = state_.account(account).slot(kFirstLedgerSlot + kFoldCount - 1).date;
  }

  std::vector<DueBooking> due;
  std::map<int, Fold> folds;

 private:
  const RunState& state_;
};

// Columns a UTF-8 text takes.
size_t columnsOf(const std::string& utf8) {
  // Counts the bytes that are not continuation bytes (10xxxxxx). "Übertrag" has 9 bytes and counts
  // as 8 columns.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// One row of 80 columns at most: date, amount, key, text and what it is;
// the text gives way to a long status.
std::string tableRow(const EntrySlot& e, const std::string& key, int scale,
                     const std::string& status) {
  std::ostringstream row;
  row << std::setw(8) << std::left << e.date << " " << std::right << std::setw(12)
      << amountText(e.amount, scale) << " " << std::setw(2) << std::left << cp437ToUtf8(key) << " ";
  // The fixed part takes 8 + 1 + 12 + 1 + 2 + 1 = 25 columns and one blank stands before the
  // status, which leaves 54. The status "schon gebucht Nr. 12" takes 20 of them, so the text gets
  // at most 34, and no more than kImportTextLength.
  const size_t room = kLineColumns - 25 - 1;
  const size_t statusColumns = std::min(columnsOf(status), room);
  const size_t textColumns = std::min(kImportTextLength, room - statusColumns);
  // Cut and padded while still in code page 437, where one byte is one column. After the
  // conversion to UTF-8 the same cut could split a character.
  std::string text = e.text.substr(0, textColumns);
  text.resize(textColumns, ' ');
  std::string line = row.str() + cp437ToUtf8(text) + " " + status;
  // Needed when the status alone exceeds its room or an amount is wider than its 12 columns, as
  // setw pads but does not shorten.
  while (columnsOf(line) > kLineColumns) {  // the last character goes, all its bytes
    // Steps back over continuation bytes to the lead byte, so a two-byte "ü" at the end goes as a
    // whole.
    size_t cut = line.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// Account and statement indexes count from 0 and are shown from 1: transferTo 2 reads "Umbuchung
// Konto 3". A negative index means there is none. A line found in an earlier statement names that
// statement in preference to a booking number.
std::string statusOf(const PlannedLine& p, const std::vector<Statement>& statements) {
  switch (p.fate) {
    case LineFate::New:
      return p.transferTo >= 0 ? "neu, Umbuchung Konto " + std::to_string(p.transferTo + 1) : "neu";
    case LineFate::AlreadyBooked:
      return p.earlierStatement >= 0 ? "schon in Auszug " + std::to_string(p.earlierStatement + 1)
                                     : "schon gebucht Nr. " + std::to_string(p.bookedAs);
    case LineFate::Skipped:
      break;
  }
  return "übersprungen: " + whyText(p, statements);
}

// The amounts and keys come from the copies the recorder took at booking time, so a later fold
// does not change this list.
void printDue(const RunState& s, const std::vector<DueBooking>& due, std::ostream& out) {
  if (due.empty()) return;
  out << "Beim Öffnen gebucht: " << due.size() << " Buchungen (fällige Daueraufträge und "
      << "Vorbuchungen bis " << s.workingDate << ")\n";
  for (const DueBooking& d : due)
    out << tableRow(d.line, d.line.key, s.amountScale, "Konto " + std::to_string(d.account + 1));
}

void printTable(const ImportPlan& plan, const std::vector<Statement>& statements, int scale,
                std::ostream& out) {
  // The heading follows tableRow's columns: "Betrag" ends in column 21 like the amounts, and
  // "Status" starts one blank after a text of full length.
  out << "Datum          Betrag Sl Text" << std::string(kImportTextLength - 3, ' ') << "Status\n";
  // Relies on the lines standing in statement order: the last line then has the highest statement
  // index, and anything above 0 calls for a heading per statement.
  const bool several = !plan.lines.empty() && plan.lines.back().statement > 0;
  int statement = -1;
  for (const PlannedLine& p : plan.lines) {
    if (several && p.statement != statement)
      out << "Auszug " << (statement = p.statement) + 1 << ":\n";
    // A line that is not booked shows an empty key, because its key has no effect on the ledger.
    out << tableRow(p.entry, p.fate == LineFate::New ? p.entry.key : "", scale,
                    statusOf(p, statements));
  }
}

// A statement that no konto line places: its opening balance against the
// account's balance before its first day (or at the opening balance's own
// date, which a bank may give instead).
void compareOpeningBalance(const RunState& s, int account, const Statement& st, int number,
                           std::ostream& out) {
  // Has to run before bookImport, or the statement's own lines would count in the balance. It
  // prints a hint and does not stop the import.
  if (!st.opening) return;
  CalendarDay first;
  // Takes the earliest valid date, since the lines need not be in date order. Without one the
  // opening balance's own date serves, and without a usable year there is nothing to compare.
  for (const StatementLine& line : st.lines)
    if (line.date.valid() && (!first.valid() || line.date < first)) first = line.date;
  if (!first.valid()) first = st.opening->date;
  if (!first.valid() || !isInYearWindow(first.year)) return;
  // Ledger amounts are scaled up for the comparison, so no digits of the statement's amount are
  // lost; they are divided back for printing. With a ratio of 10, a ledger amount of 1234 compares
  // as 12340.
  const int64_t perUnit = kStatementScale / s.amountScale;
  // A first line on the 1st of March is compared with the balance at the end of February.
  const CalendarDay before = daysAfter(first, -1);
  const int64_t booked = balanceAt(s, account, before) * perUnit;
  if (booked == st.opening->amount) return;
  if (st.opening->date.valid() &&
      balanceAt(s, account, st.opening->date) * perUnit == st.opening->amount)
    return;
  out << "Auszug " << number << ": Anfangssaldo "
      << amountText(st.opening->amount / perUnit, s.amountScale) << ", das Konto hat am "
      << dateText(before) << " " << amountText(booked / perUnit, s.amountScale) << ": Unterschied "
      << amountText((st.opening->amount - booked) / perUnit, s.amountScale)
      << " - ist es das richtige Konto?\n";
}

// Runs after bookImport, so the balance includes the new lines, and in a dry run too since the
// tables are changed in memory there as well. The difference is ledger minus statement: 100,00 in
// the account against 90,00 on the statement gives plus 10,00.
void compareClosingBalance(const RunState& s, int account, int number,
                           const ClosingBalance& closing, std::ostream& out) {
  const int64_t perUnit = kStatementScale / s.amountScale;
  const int64_t booked = balanceAt(s, account, closing.date) * perUnit;
  out << "Auszug " << number << ": Endsaldo " << dateText(closing.date) << " "
      << amountText(closing.amount / perUnit, s.amountScale) << ": ";
  if (booked == closing.amount)
    out << "Kontostand stimmt\n";
  else
    out << "das Konto hat " << amountText(booked / perUnit, s.amountScale) << ", Unterschied "
        << amountText((booked - closing.amount) / perUnit, s.amountScale) << " (Warnung)\n";
}

// Every statement's closing balance; a file of several statements has one
// for each.
void compareClosingBalances(const RunState& s, int account,
                            const std::vector<Statement>& statements, std::ostream& out) {
  for (size_t k = 0; k < statements.size(); ++k) {
    const int number = static_cast<int>(k + 1);
    // Earlier closings come first and the final one last, under the same statement number.
    for (const ClosingBalance& earlier : statements[k].earlierClosings)
      compareClosingBalance(s, account, number, earlier, out);
    if (statements[k].closing)
      compareClosingBalance(s, account, number, *statements[k].closing, out);
  }
}

// Called after bookImport, so folds caused by the due entries and by the import appear as one sum
// per account, in account order.
void printFolds(const ImportEvents& events, std::ostream& out) {
  for (const auto& [account, fold] : events.folds)
    out << "Konto " << account + 1 << " ist voll: die " << fold.count << " ältesten Buchungen bis "
        << fold.until << " gehen in den Übertrag ein (die vorige Fassung bleibt in backup/)\n";
}

// What lines without a new one came to.
std::string nothingNew(std::span<const PlannedLine> lines) {
  // Expects lines without a new one, because whatever is not already booked is counted as skipped:
  // of 5 lines with 3 booked it reports 3 and 2.
  const auto booked = std::count_if(lines.begin(), lines.end(),
                                    [](auto& p) { return p.fate == LineFate::AlreadyBooked; });
  const size_t skipped = lines.size() - static_cast<size_t>(booked);
  if (skipped == 0) return "nichts Neues: alle " + std::to_string(booked) + " Zeilen schon gebucht";
  return "nichts Neues: " + std::to_string(booked) + " Zeilen schon gebucht, " +
         std::to_string(skipped) + " übersprungen";
}

// Each statement of several that brings nothing new says so.
void printStatementsWithNothingNew(const ImportPlan& plan, std::ostream& out) {
  const std::span<const PlannedLine> lines(plan.lines);
  // Walks runs of neighbouring lines with the same statement index; from is the start of a run and
  // to the line after it. This needs the plan's statement order, and a statement without lines
  // gets no message.
  for (size_t from = 0, to; from < lines.size(); from = to) {
    to = from;
    bool fresh = false;
    for (; to < lines.size() && lines[to].statement == lines[from].statement; ++to)
      fresh = fresh || lines[to].fate == LineFate::New;
    if (!fresh)
      out << "Auszug " << lines[from].statement + 1 << ": "
          << nothingNew(lines.subspan(from, to - from)) << "\n";
  }
}

// Accepts exactly these spellings after trimming. An empty answer or any other word counts as no,
// matching the [j/N] of the question.
bool isYes(const std::string& answer) {
  const std::string a(trimBlanks(answer));
  return a == "j" || a == "J" || a == "ja" || a == "Ja" || a == "y" || a == "Y" || a == "yes";
}

}  // namespace

// Messages that end the run go to err, and the report to out. Each early return leaves the ledger
// file unwritten, however far the tables in memory have been changed.
int importCommand(const CommandArguments& args, const CommandSetting& setting, std::ostream& out,
                  std::ostream& err) {
  auto fail = [&](int status, const std::string& message) {
    err << "kassando import: " << message << "\n";
    return status;
  };
  ImportArgs a;
  std::string today;
  std::vector<BankProfile> profiles;
  ImportRules rules;
  try {
    a = importArgsOf(args);
    today = workingDate(a, setting);
    profiles = profilesFor(a, setting);
    rules = rulesFor(a, setting);
  } catch (const std::invalid_argument& e) {
    return fail(kBadInput, e.what());
  }

  std::vector<Statement> statements;
  // Runs parallel to statements: an entry is added after its statement was read, so a position
  // found here is also the index of the statement with the same bytes.
  std::vector<Fingerprint> contents;  // of each statement read
  for (const std::string& path : a.statements) {
    std::string bytes, note;
    try {
      if (!readInput(setting, path, kLargestStatementBytes, bytes))
        return fail(kBadInput, path + " ist nicht lesbar");
    } catch (const std::invalid_argument& e) {
      return fail(kBadInput, e.what());
    }
    // Taken before readStatement, which receives the bytes by move.
    const Fingerprint fingerprint = fingerprintOf(bytes);
    const auto same = std::find(contents.begin(), contents.end(), fingerprint);
    if (same != contents.end()) {
      out << path << ": derselbe Auszug wie " << statements[same - contents.begin()].source
          << ", nur einmal gelesen\n";
      // A repeated file takes no statement number, so the numbers in the report match the indexes
      // in the plan.
      continue;
    }
    try {
      statements.push_back(readStatement(std::move(bytes), a.format, profiles, note, a.reading));
    } catch (const StatementError& e) {
      return fail(kBadInput, path + ": " + e.what() + "; nichts importiert");
    }
    contents.push_back(fingerprint);
    statements.back().source = path;
    out << "Auszug " << statements.size() << ": " << path << ": " << note << ", "
        << statements.back().lines.size() << " Zeilen\n";
    for (const std::string& skipped : statements.back().skippedLines)
      out << path << ": übersprungen, " << skipped << "\n";
  }

  // Taken before the load and kept in scope to the return, so it spans the question to the user
  // and the save.
  const FileLock lock = lockFileForCommand(a.file, *setting.files);
  if (const std::string refusal = lockRefusal(lock, a.file, "; nichts importiert");
      !refusal.empty())
    return fail(kRefused, refusal);
  // The password is kept because the save at the end needs it again.
  CommandLoad load = loadFileForCommand(a.file, a.passwordFd, setting.codingText, KeepPassword::Yes,
                                        *setting.files);
  if (!load.loaded()) return fail(kRefused, a.file + ": " + load.reason());
  RunState& s = load.file().state;
  std::string& password = load.file().password;
  // lastAccountIndex counts from 0: with a value of 2 the file has 3 accounts and --account 4 is
  // refused.
  if (a.account > s.lastAccountIndex + 1)
    return fail(kBadInput, "die Datei hat " + std::to_string(s.lastAccountIndex + 1) +
                               (s.lastAccountIndex == 0 ? " Konto" : " Konten"));
  // Both forms of the date must be set together and before the due entries are booked, which are
  // taken up to this day.
  s.workingDate = today;
  s.workingDateNumber = dateNumber(today);
  const int account = a.account - 1;

  std::vector<bool> placed(statements.size(), false);
  for (size_t k = 0; k < statements.size(); ++k) {
    // One statement that belongs to another account refuses the whole import, before anything is
    // booked. A confirmed one needs no comparison of its opening balance later.
    const AccountCheck check = checkStatementAccount(statements[k], a.account, rules.accounts);
    if (!check.refusal.empty()) return fail(kRefused, check.refusal + "; nichts importiert");
    placed[k] = check.confirmed;
  }

  // What opening the file would book first, so that the bank's lines of a
  // standing order find it booked.
  ImportEvents events(s);
  bookAllDueEntries(s, &events);
  printDue(s, events.due, out);

  // The balance printed as "vorher" already contains the due entries booked above.
  ImportPlan plan = planImport(s, account, statements, rules.rules);
  out << "Konto " << a.account << " (" << cp437ToUtf8(trimBlanks(s.account(account).name))
      << "): Kontostand vorher " << amountText(endBalance(s, account), s.amountScale) << "\n";
  // Printed before the refusal is checked, so the user sees the lines it is about.
  printTable(plan, statements, s.amountScale, out);
  if (!plan.refusal.empty()) return fail(kRefused, plan.refusal + "; nichts importiert");
  for (size_t k = 0; k < statements.size(); ++k)
    if (!placed[k]) compareOpeningBalance(s, account, statements[k], static_cast<int>(k + 1), out);
  if (!bookImport(s, account, plan, &events))
    return fail(kRefused,
                "das Konto ist voll und seine ältesten Buchungen lassen sich nicht in den "
                "Übertrag nehmen; nichts importiert");
  printFolds(events, out);
  out << "Kontostand nachher " << amountText(endBalance(s, account), s.amountScale) << "\n";
  compareClosingBalances(s, account, statements, out);
  const int fresh = plan.newCount();
  // Returns without saving, so due entries booked above are not written either.
  if (fresh == 0) {
    out << nothingNew(plan.lines) << "\n";
    return kImported;
  }
  printStatementsWithNothingNew(plan, out);
  out << fresh << " neu, " << plan.lines.size() - static_cast<size_t>(fresh) << " nicht gebucht\n";
  // Checked before the question and the save, so a dry run wins over --yes. The report up to here
  // is the same as for a real import.
  if (a.dryRun) {
    out << "Probelauf: nichts geschrieben\n";
    return kImported;
  }
  // Nothing is written that its reader was not shown.
  if (!out.flush())
    return fail(kOutputLost, "die Tabelle ließ sich nicht ausgeben; nichts importiert");
  if (!a.yes) {
    std::string answer;
    const std::string due =
        events.due.empty() ? "" : " und " + std::to_string(events.due.size()) + " fällige";
    // No ask function, or one that returns false, means no answer could be had; that is reported
    // apart from a no.
    if (!setting.ask || !setting.ask(std::to_string(fresh) + " neue Buchungen" + due + " in " +
                                         a.file + " übernehmen? [j/N] ",
                                     answer))
      return fail(kRefused, "kein Terminal für die Rückfrage; --yes importiert ohne zu fragen");
    if (!isYes(answer)) return fail(kRefused, "nicht bestätigt; nichts importiert");
  }
  const CommandSave saved =
      saveFileForCommand(a.file, s, password, load.file().strongKey.get(), *setting.files);
  // Overwritten before the result is looked at, so it happens after a failed save as well as a
  // successful one.
  password.assign(password.size(), '\0');
  if (!saved.saved) return fail(kRefused, saved.reason);
  // A warning goes with a file that was saved, so the status stays kImported.
  if (!saved.warning.empty()) err << "kassando import: " << saved.warning << "\n";
  out << fresh << " Buchungen in " << a.file
      << " übernommen (die vorige Fassung bleibt als .OLD und in backup/)\n";
  return kImported;
}

}  // namespace ksd
