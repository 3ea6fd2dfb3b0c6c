#include "app/file_commands.hpp"

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/command_file.hpp"
#include "app/command_line.hpp"
#include "app/command_text.hpp"
#include "app/export_formats.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/integer_text.hpp"
#include "model/ledger_ops.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/huge_page_heap.hpp"

namespace ksd {
namespace {

// --- check ---------------------------------------------------------------

// The day, month and year of a DD.MM.YY text, a day past the month's end
// included; nullopt when it is not two digits each between points.
std::optional<CalendarDay> dateFields(const std::string& d) {
  if (d.size() != 8 || d[2] != '.' || d[5] != '.') return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (d[i] < '0' || d[i] > '9') return std::nullopt;
  const int32_t n = dateNumber(d);
  return CalendarDay{1900 + n / 10000, n / 100 % 100, n % 100};
}

// Standing orders keep their day, so the due-entry rule books lines dated
// 29. to 31. of shorter months, with the order's key and repetitions.
bool isDueDatePastMonthEnd(const EntrySlot& e) {
  if (repetitionsPerYear(e.key) <= 0) return false;
  const auto day = dateFields(e.date);
  return day && day->month >= 1 && day->month <= 12 && day->day >= 1 && day->day <= 31 &&
         !day->valid();
}

struct Findings {
  std::vector<std::string> problems, notes;
};

// The loop over the lines builds no text unless it finds something.
void checkAccount(const RunState& s, int i, Findings& found, std::ostream& out) {
  const Account& a = s.account(i);
  std::string name = cp437ToUtf8(trimBlanks(a.name));
  auto where = [&](const std::string& what) {
    return "account " + std::to_string(i + 1) + " (" + name + "): " + what;
  };
  auto problem = [&](const std::string& what) { found.problems.push_back(where(what)); };
  auto booking = [](int n) { return "booking " + std::to_string(n); };
  int32_t previous = 0;
  for (int n = 1; n <= a.lineCount(); ++n) {
    const EntrySlot& e = a.line(n);
    if (!isCalendarDate(e.date)) {
      if (isDueDatePastMonthEnd(e))
        found.notes.push_back(where(booking(n) + " is dated " + cp437ToUtf8(e.date) +
                                    ", past the month's end, as its standing order books it"));
      else
        problem(booking(n) + " has the date '" + cp437ToUtf8(e.date) + "'");
    }
    int32_t d = dateNumber(e.date);
    if (d < previous) problem(booking(n) + " is dated before the line above it");
    previous = std::max(previous, d);
    char k = e.key.empty() ? '\0' : e.key[0];
    if (e.amount != 0 && !((k >= 'A' && k <= 'Z') || k == '-'))
      problem(booking(n) + " has the key '" + cp437ToUtf8(e.key) + "'");
  }
  for (int slot = 1; slot <= a.standingCount; ++slot) {
    const EntrySlot& e = a.standing(slot);
    int r = repetitionsPerYear(e.key);
    if (r < 0 || r > 12 || (r > 0 && 12 % r != 0))
      problem("standing order " + std::to_string(slot) + " repeats " + std::to_string(r) +
              " times a year");
    if (dateNumber(e.date) < 500101)
      problem("standing order " + std::to_string(slot) + " has the date '" + cp437ToUtf8(e.date) +
              "'");
  }
  out << "  " << i + 1 << " " << name << ": " << a.lineCount() << " lines, " << a.standingCount
      << " standing orders and pre-bookings, balance "
      << amountText(endBalance(s, i), s.amountScale) << "\n";
}

// Room for the tables of ten accounts and the bytes of the largest file:
// checking or exporting a file fills them at once, and the process ends
// right after, so their first touches are most of its time.
constexpr size_t kTableHeapBytes = size_t{4} << 20;

}  // namespace

int checkCommand(const CommandArguments& a, const CommandSetting& setting, std::ostream& out,
                 std::ostream&) {
  placeHeapInHugePages(kTableHeapBytes);
  CommandLoad load = loadFileForCommand(a.file, a.number("password-fd"), setting.codingText,
                                        KeepPassword::No, *setting.files);
  if (!load.loaded()) {
    out << a.file << ": not sound: " << load.reason() << "\n";
    return 1;
  }
  const RunState& s = load.file().state;
  out << a.file << ": "
      << (load.file().strongKey ? "strong"
          : load.file().coded   ? "coded"
                                : "plain")
      << " file, last saved " << s.lastAccessDate << ", " << s.lastAccountIndex + 1
      << " account(s), " << (s.amountScale == 100 ? "2 decimals" : "no decimals") << "\n";
  Findings found;
  for (int i = 0; i <= s.lastAccountIndex; ++i) checkAccount(s, i, found, out);
  for (const auto& n : found.notes) out << "note: " << n << "\n";
  for (const auto& p : found.problems) out << "problem: " << p << "\n";
  out << (found.problems.empty() ? "sound\n" : "not sound\n");
  return found.problems.empty() ? 0 : 1;
}

int exportCommand(const CommandArguments& a, const CommandSetting& setting, std::ostream& out,
                  std::ostream& err) {
  placeHeapInHugePages(kTableHeapBytes);
  CommandLoad load = loadFileForCommand(a.file, a.number("password-fd"), setting.codingText,
                                        KeepPassword::No, *setting.files);
  if (!load.loaded()) {
    err << "kassando export: " << a.file << ": " << load.reason() << "\n";
    return 1;
  }
  const RunState& s = load.file().state;
  const int account = a.number("account").value_or(0);
  if (account > s.lastAccountIndex + 1) {
    err << "kassando export: the file has " << s.lastAccountIndex + 1 << " account(s)\n";
    return 2;
  }
  // The table takes only the names of the formats.
  writeExport(s, account, *exportFormatNamed(a.text("format")), out);
  return 0;
}

}  // namespace ksd
