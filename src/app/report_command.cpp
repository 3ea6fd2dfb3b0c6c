/*
 * Runs the report command in one pass: it settles the working date, loads the account file, books
 * its due entries in memory and computes the overview and the balances ahead. That one result is
 * then written as CSV, PDF or text. The helpers above the entry point check option values by
 * throwing std::invalid_argument, which is caught there and turned into a message on err and exit
 * status 2. Text from the run state is CP437 and becomes UTF-8 on the way out, except for the PDF,
 * whose printer gets the lines unconverted.
 */
#include "app/report_command.hpp"

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/command_file.hpp"
#include "app/command_line.hpp"
#include "app/command_text.hpp"
#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/document_sink.hpp"
#include "platform/run_error.hpp"
#include "print/csv_line.hpp"
#include "print/pdf_printer.hpp"
#include "report/balance_ahead.hpp"
#include "report/key_overview.hpp"
#include "report/key_overview_print.hpp"
#include "report/key_overview_text.hpp"
#include "store/budget_file.hpp"

namespace ksd {
namespace {

// The working date: --today, else the launcher's, else the system's.
std::string workingDateOf(const CommandArguments& a, const CommandSetting& setting) {
  const std::string d = a.has("today") ? a.text("today") : setting.today;
  // An empty value counts as not given, so the clock decides only when neither source holds a
  // date.
  if (d.empty()) return dateText(setting.clock->today());
  if (!isCalendarDate(d)) throw std::invalid_argument("--today nimmt ein Datum TT.MM.JJ");
  return d;
}

// Gives the year as a count from 1900: "2025" becomes 125 and "1950" becomes 50. The length test
// comes first, so a short year such as "25" is refused without being parsed. The option name
// serves only the message.
int yearValueOf(const std::string& text, const std::string& option) {
  const std::optional<int> year = text.size() == 4 ? parseInteger(text) : std::nullopt;
  if (!year || !isInYearWindow(*year))
    throw std::invalid_argument(option + " nimmt ein Jahr von 1950 bis 2049, nicht '" + text + "'");
  return *year - 1900;
}

// --month MM.YYYY or --year YYYY; the working month without them.
KeyPeriod periodOf(const CommandArguments& a, const RunState& state) {
  if (a.has("month") && a.has("year"))
    throw std::invalid_argument("--month oder --year, nicht beide");
  // A whole-year period also needs a month in its second field; 1 fills it.
  if (a.has("year")) return {true, 1, yearValueOf(a.text("year"), "--year")};
  if (!a.has("month")) return workingMonth(state);
  const std::string m = a.text("month");
  // The length and dot tests guard both substr calls: "03.2025" yields month 3 here and year text
  // "2025" below. Anything shorter gives nullopt and is refused before substr(3) is reached.
  const std::optional<int> month =
      m.size() == 7 && m[2] == '.' ? parseInteger(std::string_view(m).substr(0, 2)) : std::nullopt;
  if (!month || *month < 1 || *month > 12)
    throw std::invalid_argument("--month nimmt MM.JJJJ, nicht '" + m + "'");
  return {false, *month, yearValueOf(m.substr(3), "--month")};
}

// Trims before converting, because trimBlanks is applied to the CP437 bytes.
std::string utf8(std::string_view cp437Text) {
  return cp437ToUtf8(trimBlanks(cp437Text));
}

// Writes one table with four kinds of row: key, total, moved and ahead. Each row must fill all 14
// columns of the heading, so cells that a kind has no value for are written empty. A new column
// therefore needs a change to the heading and to the empty counts of every kind.
void writeCsv(const RunState& s, const KeyOverview& o, const std::vector<BalanceAhead>& ahead,
              CsvDialect dialect, std::ostream& out) {
  const int scale = s.amountScale;
  auto line = [&] { return CsvLine(dialect); };
  // Cells that a kind of row leaves empty.
  auto empty = [](CsvLine& l, int n) -> CsvLine& {
    for (int i = 0; i < n; ++i) l.text("");
    return l;
  };
  CsvLine heading = line();
  for (const char* column :
       {"kind", "key", "text", "income", "expense", "previous", "change", "change_percent",
        "budget", "left", "bookings", "month_end", "lowest", "lowest_date"})
    heading.text(column);
  out << csvFileStart(dialect) << heading.str();
  for (const KeyLine& k : o.lines) {
    CsvLine l = line();
    l.text("key")
        .text(std::string(1, keyRowLetter(k.row)))
        .text(utf8(keyLineText(s, o.accounts, k.row)))
        .amount(k.income(), scale)
        .amount(k.expense(), scale)
        .amount(k.previousNet, scale)
        .amount(k.change(), scale);
    // Without a percentage the cell stays empty rather than showing 0, which would read as no
    // change.
    if (const std::optional<int64_t> percent = k.changePercent())
      l.number(*percent);
    else
      l.text("");
    if (k.hasBudget())
      l.amount(k.budget, scale).amount(k.left(), scale);
    else
      empty(l, 2);
    // The three empty cells are month_end, lowest and lowest_date, which only the ahead rows fill:
    // 11 cells so far plus 3 make 14.
    out << empty(l.number(k.bookings), 3).str();
  }
  CsvLine total = line();
  empty(total.text("total"), 2)
      .amount(o.income, scale)
      .amount(o.expense, scale)
      .amount(o.previousNet, scale)
      .amount(o.net() - o.previousNet, scale)
      .text("");
  // A budget sum of 0 counts as no budget, so both cells stay empty. The change_percent cell
  // before them is empty in the total row in every case.
  if (o.budget != 0)
    total.amount(o.budget, scale).amount(o.left, scale);
  else
    empty(total, 2);
  out << empty(total, 4).str();
  CsvLine moved = line();
  empty(moved.text("moved"), 2).amount(o.movedIn, scale).amount(o.movedOut, scale);
  // Five cells are filled or blanked above, so 9 more complete the 14.
  out << empty(moved, 9).str();
  // The balances were computed for all accounts; aheadWithin narrows them to the chosen range.
  for (const BalanceAhead& b : aheadWithin(ahead, o.accounts)) {
    const int32_t d = b.lowest.date;
    CsvLine l = line();
    // Account indexes start at 0 in the program and at 1 for the user, so the key column shows
    // index + 1.
    l.text("ahead").number(b.account + 1).text(utf8(s.account(b.account).name));
    out << empty(l, 8)
               .amount(b.monthEnds[0].balance, scale)
               .amount(b.lowest.balance, scale)
               .date(dateText(d % 100, d / 100 % 100, d / 10000))
               .str();
  }
}

// The PDF printer's document goes to standard output.
class StreamSink : public DocumentSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void open() override {}
  void deliver(std::string_view document) override { out_.write(document.data(), document.size()); }
  // Bytes already passed to the stream can't be taken back, so there is nothing to undo here.
  void cancel() noexcept override {}

 private:
  // Only a reference, so the stream must outlive the sink and the printer that owns it.
  std::ostream& out_;
};

void writePdf(const std::vector<std::string>& lines, std::ostream& out) {
  PdfPrinter printer(std::make_unique<StreamSink>(out), PaperSize::A4);
  printer.open();
  std::string bytes;
  // The printer takes a byte stream rather than a list, so each line, the last one too, is ended
  // with CR LF.
  for (const std::string& line : lines) bytes += line + "\r\n";
  printer.write(bytes);
  printer.close();
}

}  // namespace

int reportCommand(const CommandArguments& a, const CommandSetting& setting, std::ostream& out,
                  std::ostream& err) {
  std::string today;
  try {
    // Checked before the load, so a bad date ends with status 2 without the account file being
    // read.
    today = workingDateOf(a, setting);
  } catch (const std::invalid_argument& e) {
    err << "kassando report: " << e.what() << "\n";
    return 2;
  }
  CommandLoad load = loadFileForCommand(a.file, a.number("password-fd"), setting.codingText,
                                        KeepPassword::No, *setting.files);
  if (!load.loaded()) {
    err << "kassando report: " << a.file << ": " << load.reason() << "\n";
    return 1;
  }
  RunState& s = load.file().state;
  s.workingDate = today;
  // The number must follow the text date; both are set before the due entries are booked.
  s.workingDateNumber = dateNumber(today);
  s.currentFileName = s.openedFile.name;
  s.monthNames = standardMonthNames();
  bookAllDueEntries(s);  // as the opening on that day books them; never saved
  KeyPeriod period;
  try {
    // Comes after the load because the default period is taken from the run state, which must
    // already hold the working date.
    period = periodOf(a, s);
  } catch (const std::invalid_argument& e) {
    err << "kassando report: " << e.what() << "\n";
    return 2;
  }
  const int account = a.number("account").value_or(0);
  // Account numbers count from 1 while lastAccountIndex counts from 0: with index 2 the file has
  // three accounts, and 4 is refused. A missing option and 0 both mean all accounts.
  if (account > s.lastAccountIndex + 1) {
    err << "kassando report: die Datei hat " << accountCountText(s.lastAccountIndex + 1) << "\n";
    return 2;
  }
  // The budget file is read with the keys of the loaded account file; either pointer may be null.
  // An unreadable budget file gives only a warning, and the report still goes on and can end with
  // 0.
  const BudgetBook budgets = loadBudgetFile(
      *setting.files, s.dataDirectory, s.openedFile.name, s.amountScale,
      load.file().strongKey.get(), load.file().codingKey ? &*load.file().codingKey : nullptr);
  if (budgets.unreadable)
    err << "kassando report: " << cp437ToUtf8(budgetFilePath(s.dataDirectory, s.openedFile.name))
        << " ist nicht lesbar; die Auswertung zeigt keine Budgets\n";
  const AccountRange accounts =
      account == 0 ? AccountRange::all(s.lastAccountIndex) : AccountRange::one(account - 1);
  const KeyOverview o = computeKeyOverview(s, accounts, period, budgets.amounts);
  const std::vector<BalanceAhead> ahead = balancesAhead(s, budgets.amounts);
  const std::string format = a.has("format") ? a.text("format") : "text";
  if (format == "csv" || format == "csv-de") {
    writeCsv(s, o, ahead, format == "csv" ? CsvDialect::Plain : CsvDialect::German, out);
    return 0;
  }
  // PDF and text share these lines; the formats differ only in how they are sent out. A format
  // that is none of csv, csv-de or pdf ends up in the text output.
  const std::vector<std::string> lines = keyOverviewList(s, o, ahead);
  if (format == "pdf") {
    try {
      writePdf(lines, out);
    } catch (const RunError& e) {
      err << "kassando report: das PDF ließ sich nicht erstellen (FEHLER Nr. " << e.number()
          << ")\n";
      return 1;
    }
    return 0;
  }
  for (const std::string& line : lines) out << cp437ToUtf8(line) << "\n";
  return 0;
}

}  // namespace ksd
