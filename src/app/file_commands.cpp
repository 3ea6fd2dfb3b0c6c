#include "app/file_commands.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "app/command_file.hpp"
#include "app/command_line.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"

namespace ksd {
namespace {

struct CommandArgs {
  std::string file;
  std::string format;
  int account = 0;  // 1.. or 0 for all
  std::optional<int> passwordFd;
};

bool parseArgs(const std::vector<std::string>& args, CommandArgs& a, std::string& error) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& s = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (s == "--format" || s == "--account" || s == "--password-fd") {
      auto v = value();
      if (!v) {
        error = s + " needs a value";
        return false;
      }
      char* end = nullptr;
      long n = std::strtol(v->c_str(), &end, 10);
      bool number = !v->empty() && *end == '\0';
      if (s == "--format")
        a.format = *v;
      else if (!number || n < 0 || n > 1000000) {
        error = s + " takes a number, not '" + *v + "'";
        return false;
      } else if (s == "--account")
        a.account = static_cast<int>(n);
      else
        a.passwordFd = static_cast<int>(n);
    } else if (a.file.empty() && s.rfind("--", 0) != 0) {
      a.file = s;
    } else {
      error = "unexpected argument '" + s + "'";
      return false;
    }
  }
  if (a.file.empty()) error = "which file? " + args[0] + " FILE.KTO";
  return error.empty();
}

std::string amountText(int64_t units, int scale) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (scale == 100) {
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
  }
  return (units < 0 ? "-" : "") + digits;
}

int yearOf(int32_t number) {
  return 1900 + number / 10000;
}

// ISO date of a date text; a day beyond the month (standing orders keep
// their day, so 31.04. occurs) is moved to the month's last day.
std::string isoDate(const std::string& date) {
  int32_t n = dateNumber(date);
  int year = yearOf(n), month = std::clamp(n / 100 % 100, 1, 12), day = n % 100;
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length = kLengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
  day = std::clamp(day, 1, length);
  auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? "" : s.substr(start);
}

// --- check ---------------------------------------------------------------

// The loop over the lines builds no text unless it finds a problem.
void checkAccount(const RunState& s, int i, std::vector<std::string>& problems, std::ostream& out) {
  const Account& a = s.account(i);
  std::string name = cp437ToUtf8(trimmed(a.name));
  int lines = a.lastSlot > 50 ? a.lastSlot - 50 : 0;
  auto problem = [&](const std::string& what) {
    problems.push_back("account " + std::to_string(i + 1) + " (" + name + "): " + what);
  };
  auto booking = [](int slot) { return "booking " + std::to_string(slot - 50); };
  int32_t previous = 0;
  for (int slot = 51; slot <= a.lastSlot; ++slot) {
    const EntrySlot& e = a.slots[static_cast<size_t>(slot)];
    if (!isCalendarDate(e.date))
      problem(booking(slot) + " has the date '" + cp437ToUtf8(e.date) + "'");
    int32_t d = dateNumber(e.date);
    if (d < previous) problem(booking(slot) + " is dated before the line above it");
    previous = std::max(previous, d);
    char k = e.key.empty() ? '\0' : e.key[0];
    if (e.amount != 0 && !((k >= 'A' && k <= 'Z') || k == '-'))
      problem(booking(slot) + " has the key '" + cp437ToUtf8(e.key) + "'");
  }
  for (int slot = 1; slot <= a.standingCount; ++slot) {
    const EntrySlot& e = a.slots[static_cast<size_t>(slot)];
    int r = repetitionsPerYear(e.key);
    if (r < 0 || r > 12 || (r > 0 && 12 % r != 0))
      problem("standing order " + std::to_string(slot) + " repeats " + std::to_string(r) +
              " times a year");
    if (dateNumber(e.date) < 500101)
      problem("standing order " + std::to_string(slot) + " has the date '" + cp437ToUtf8(e.date) +
              "'");
  }
  out << "  " << i + 1 << " " << name << ": " << lines << " lines, " << a.standingCount
      << " standing orders and pre-bookings, balance "
      << amountText(endBalance(s, i), s.amountScale) << "\n";
}

// --- export --------------------------------------------------------------

std::string csvField(const std::string& utf8) {
  if (utf8.find_first_of(",\"\n\r") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Account names for the journal: ':' separates account levels and two blanks
// end the name, so neither may stand inside.
std::string journalName(const std::string& cp437) {
  std::string out;
  for (char c : cp437ToUtf8(trimmed(cp437))) {
    if (c == ':' || c == ';') c = '-';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out.empty() ? "Konto" : out;
}

std::string counterAccount(const EntrySlot& e) {
  if (e.text.rfind("# ", 0) == 0) return "Assets:Transfers";
  std::string key = e.key.empty() || e.key[0] == '-' ? "ohne Schluessel" : std::string(1, e.key[0]);
  return (e.amount > 0 ? "Income:" : "Expenses:") + key;
}

std::string description(const EntrySlot& e) {
  std::string d = cp437ToUtf8(trimmed(e.text));
  std::replace(d.begin(), d.end(), ';', ',');
  return d.empty() ? "-" : d;
}

void journalPosting(std::ostream& out, const std::string& account, const EntrySlot& e, int scale) {
  out << "    Assets:" << account << "  " << amountText(e.amount, scale) << "\n"
      << "    " << counterAccount(e) << "\n\n";
}

std::string period(int r) {
  switch (r) {
    case 12:
      return "monthly";
    case 4:
      return "quarterly";
    case 1:
      return "yearly";
    default:
      return "every " + std::to_string(12 / r) + " months";
  }
}

void exportJournal(const RunState& s, int i, std::ostream& out) {
  const Account& a = s.account(i);
  const std::string account = journalName(a.name);
  const EntrySlot& carry = a.slots[kCarryForwardSlot];
  if (carry.amount != 0) {
    std::string date = carry.date.empty() && a.lastSlot > 50 ? a.slots[51].date : carry.date;
    out << isoDate(date) << " Übertrag  ; carry-forward of " << account << "\n"
        << "    Assets:" << account << "  " << amountText(carry.amount, s.amountScale) << "\n"
        << "    Equity:Opening balances\n\n";
  }
  for (int slot = 51; slot <= a.lastSlot; ++slot) {
    const EntrySlot& e = a.slots[static_cast<size_t>(slot)];
    if (e.amount == 0) continue;  // comment lines carry no amount
    out << isoDate(e.date) << " " << description(e) << "  ; " << account << " booking " << slot - 50
        << ", key " << cp437ToUtf8(e.key) << "\n";
    journalPosting(out, account, e, s.amountScale);
  }
  for (int slot = 1; slot <= a.standingCount; ++slot) {
    const EntrySlot& e = a.slots[static_cast<size_t>(slot)];
    int r = repetitionsPerYear(e.key);
    if (r > 0 && r <= 12 && 12 % r == 0) {
      out << "~ " << period(r) << " from " << isoDate(e.date) << "  ; standing order of " << account
          << ": " << description(e) << "\n";
      journalPosting(out, account, e, s.amountScale);
    } else {
      out << "; pre-booking of " << account << " due " << isoDate(e.date) << ": " << description(e)
          << " " << amountText(e.amount, s.amountScale) << "\n\n";
    }
  }
}

void exportCsv(const RunState& s, int i, std::ostream& out) {
  const Account& a = s.account(i);
  const std::string name = csvField(cp437ToUtf8(trimmed(a.name)));
  for (int slot = 51; slot <= a.lastSlot; ++slot) {
    const EntrySlot& e = a.slots[static_cast<size_t>(slot)];
    out << isoDate(e.date) << "," << name << "," << slot - 50 << ","
        << csvField(cp437ToUtf8(trimmed(e.text))) << "," << csvField(cp437ToUtf8(e.key)) << ","
        << amountText(e.amount, s.amountScale) << "\n";
  }
}

}  // namespace

int checkCommand(const std::vector<std::string>& args, const std::string& codingText,
                 std::ostream& out, std::ostream& err) {
  CommandArgs a;
  std::string error;
  if (!parseArgs(args, a, error) || !a.format.empty() || a.account != 0) {
    err << "kassando check: " << (error.empty() ? "check takes FILE.KTO [--password-fd N]" : error)
        << "\n";
    return 2;
  }
  RunState s;
  bool coded = false;
  if (!loadFileForCommand(a.file, a.passwordFd, codingText, s, error, coded)) {
    out << a.file << ": not sound: " << error << "\n";
    return 1;
  }
  out << a.file << ": " << (coded ? "coded" : "plain") << " file, last saved " << s.lastAccessDate
      << ", " << s.lastAccountIndex + 1 << " account(s), "
      << (s.amountScale == 100 ? "2 decimals" : "no decimals") << "\n";
  std::vector<std::string> problems;
  for (int i = 0; i <= s.lastAccountIndex; ++i) checkAccount(s, i, problems, out);
  for (const auto& p : problems) out << "problem: " << p << "\n";
  out << (problems.empty() ? "sound\n" : "not sound\n");
  return problems.empty() ? 0 : 1;
}

int exportCommand(const std::vector<std::string>& args, const std::string& codingText,
                  std::ostream& out, std::ostream& err) {
  CommandArgs a;
  std::string error;
  if (!parseArgs(args, a, error) || (a.format != "csv" && a.format != "journal")) {
    err << "kassando export: "
        << (error.empty() ? "export takes FILE.KTO --format csv|journal [--account N]" : error)
        << "\n";
    return 2;
  }
  RunState s;
  bool coded = false;
  if (!loadFileForCommand(a.file, a.passwordFd, codingText, s, error, coded)) {
    err << "kassando export: " << a.file << ": " << error << "\n";
    return 1;
  }
  if (a.account > s.lastAccountIndex + 1) {
    err << "kassando export: the file has " << s.lastAccountIndex + 1 << " account(s)\n";
    return 2;
  }
  if (a.format == "csv") out << "date,account,booking,text,key,amount\n";
  for (int i = 0; i <= s.lastAccountIndex; ++i) {
    if (a.account != 0 && a.account != i + 1) continue;
    if (a.format == "csv")
      exportCsv(s, i, out);
    else
      exportJournal(s, i, out);
  }
  return 0;
}

}  // namespace ksd
