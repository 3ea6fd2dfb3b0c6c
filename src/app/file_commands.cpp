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
  const auto digit = [&](size_t i) { return static_cast<unsigned>(d[i]) - unsigned{'0'}; };
  const auto two = [&](size_t i) { return static_cast<int>(digit(i) * 10 + digit(i + 1)); };
  if (digit(0) > 9 || digit(1) > 9 || digit(3) > 9 || digit(4) > 9 || digit(6) > 9 || digit(7) > 9)
    return std::nullopt;
  return CalendarDay{fullYear(two(6)), two(3), two(0)};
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
    return "Konto " + std::to_string(i + 1) + " (" + name + "): " + what;
  };
  auto problem = [&](const std::string& what) { found.problems.push_back(where(what)); };
  auto booking = [](int n) { return "Buchung " + std::to_string(n); };
  int32_t previous = 0;
  for (int n = 1; n <= a.lineCount(); ++n) {
    const EntrySlot& e = a.line(n);
    // The usual DD.MM.YY is read once for both questions; it is a day of
    // the calendar exactly when isCalendarDate says so.
    const std::optional<CalendarDay> fields = dateFields(e.date);
    if (!fields || !fields->valid()) {
      if (isDueDatePastMonthEnd(e))
        found.notes.push_back(where(booking(n) + " vom " + cp437ToUtf8(e.date) +
                                    " liegt nach dem Monatsende, wie ihr Dauerauftrag sie bucht"));
      else
        problem(booking(n) + " hat das Datum '" + cp437ToUtf8(e.date) + "'");
    }
    const int32_t d = fields ? (fields->year - 1900) * 10000 + fields->month * 100 + fields->day
                             : dateNumber(e.date);
    if (d < previous) problem(booking(n) + " liegt vor der Zeile darüber");
    previous = std::max(previous, d);
    char k = e.key.empty() ? '\0' : e.key[0];
    if (e.amount != 0 && !((k >= 'A' && k <= 'Z') || k == '-'))
      problem(booking(n) + " hat den Schlüssel '" + cp437ToUtf8(e.key) + "'");
  }
  for (int slot = 1; slot <= a.standingCount; ++slot) {
    const EntrySlot& e = a.standing(slot);
    int r = repetitionsPerYear(e.key);
    if (r < 0 || r > 12 || (r > 0 && 12 % r != 0))
      problem("Dauerauftrag " + std::to_string(slot) + " kommt " + std::to_string(r) +
              "-mal im Jahr");
    if (dateNumber(e.date) < 500101)
      problem("Dauerauftrag " + std::to_string(slot) + " hat das Datum '" + cp437ToUtf8(e.date) +
              "'");
  }
  out << "  " << i + 1 << " " << name << ": " << countText(a.lineCount(), "Buchung", "Buchungen")
      << ", "
      << countText(a.standingCount, "Dauerauftrag oder Vorbuchung",
                   "Daueraufträge und Vorbuchungen")
      << ", Saldo " << amountText(endBalance(s, i), s.amountScale) << "\n";
}

// Room for the tables of ten accounts and the bytes of the largest file:
// checking or exporting a file fills them at once, and the process ends
// right after, so their first touches are most of its time.
constexpr size_t kTableHeapBytes = size_t{4} << 20;

}  // namespace

int checkCommand(const CommandArguments& a, const CommandSetting& setting, std::ostream& out,
                 std::ostream&) {
  placeHeapInHugePages(kTableHeapBytes);
  // The check looks at dates, keys and amounts, not at the booking texts.
  CommandLoad load = loadFileForCommand(a.file, a.number("password-fd"), setting.codingText,
                                        KeepPassword::No, *setting.files, BookingTexts::LeftOut);
  if (!load.loaded()) {
    out << a.file << ": fehlerhaft: " << load.reason() << "\n";
    return 1;
  }
  const RunState& s = load.file().state;
  out << a.file << ": "
      << (load.file().strongKey ? "stark verschlüsselte"
          : load.file().coded   ? "codierte"
                                : "uncodierte")
      << " Datei, zuletzt gesichert " << s.lastAccessDate << ", "
      << accountCountText(s.lastAccountIndex + 1) << ", "
      << (s.amountScale == 100 ? "2 Nachkommastellen" : "ohne Nachkommastellen") << "\n";
  Findings found;
  for (int i = 0; i <= s.lastAccountIndex; ++i) checkAccount(s, i, found, out);
  for (const auto& n : found.notes) out << "Hinweis: " << n << "\n";
  for (const auto& p : found.problems) out << "Fehler: " << p << "\n";
  out << (found.problems.empty() ? "fehlerfrei\n" : "fehlerhaft\n");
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
    err << "kassando export: die Datei hat " << accountCountText(s.lastAccountIndex + 1) << "\n";
    return 2;
  }
  // The table takes only the names of the formats.
  writeExport(s, account, *exportFormatNamed(a.text("format")), out);
  return 0;
}

}  // namespace ksd
