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
  if (d.empty()) {
    const CalendarDate t = SystemClock().today();
    return dateText(t.day, t.month, t.year);
  }
  if (!isCalendarDate(d)) throw std::invalid_argument("--today takes DD.MM.YY");
  return d;
}

int yearValueOf(const std::string& text, const std::string& option) {
  const std::optional<int> year = text.size() == 4 ? parseInteger(text) : std::nullopt;
  if (!year || !isInYearWindow(*year))
    throw std::invalid_argument(option + " takes a year from 1950 to 2049, not '" + text + "'");
  return *year - 1900;
}

// --month MM.YYYY or --year YYYY; the working month without them.
KeyPeriod periodOf(const CommandArguments& a, const RunState& state) {
  if (a.has("month") && a.has("year")) throw std::invalid_argument("--month or --year, not both");
  if (a.has("year")) return {true, 1, yearValueOf(a.text("year"), "--year")};
  if (!a.has("month")) return workingMonth(state);
  const std::string m = a.text("month");
  const std::optional<int> month =
      m.size() == 7 && m[2] == '.' ? parseInteger(std::string_view(m).substr(0, 2)) : std::nullopt;
  if (!month || *month < 1 || *month > 12)
    throw std::invalid_argument("--month takes MM.YYYY, not '" + m + "'");
  return {false, *month, yearValueOf(m.substr(3), "--month")};
}

// A CSV field: quoted when it holds the separator, a quote or a line end.
std::string csvField(const std::string& utf8, char separator) {
  if (utf8.find_first_of(std::string(1, separator) + "\"\n\r") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Plain CSV for scripts (comma, decimal point) or the German form that
// spreadsheets here open directly (semicolon, decimal comma).
struct CsvStyle {
  char separator = ',';
  char decimal = '.';
};

class CsvWriter {
 public:
  CsvWriter(std::ostream& out, CsvStyle style, int scale)
      : out_(out), style_(style), scale_(scale) {}

  void row(const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i)
      out_ << (i ? std::string(1, style_.separator) : "") << csvField(fields[i], style_.separator);
    out_ << "\n";
  }
  std::string amount(int64_t units) const {
    std::string text = amountText(units, scale_);
    for (char& c : text)
      if (c == '.') c = style_.decimal;
    return text;
  }

 private:
  std::ostream& out_;
  CsvStyle style_;
  int scale_;
};

std::string utf8(std::string_view cp437Text) {
  return cp437ToUtf8(trimBlanks(cp437Text));
}

void writeCsv(const RunState& s, const KeyOverview& o, const std::vector<BalanceAhead>& ahead,
              CsvStyle style, std::ostream& out) {
  CsvWriter csv(out, style, s.amountScale);
  csv.row({"kind", "key", "text", "income", "expense", "previous", "change", "change_percent",
           "budget", "left", "bookings", "month_end", "lowest", "lowest_date"});
  for (const KeyLine& l : o.lines) {
    const std::optional<int64_t> percent = l.changePercent();
    csv.row({"key", std::string(1, keyRowLetter(l.row)), utf8(keyLineText(s, o.accounts, l.row)),
             csv.amount(l.income()), csv.amount(l.expense()), csv.amount(l.previousNet),
             csv.amount(l.change()), percent ? std::to_string(*percent) : "",
             l.hasBudget() ? csv.amount(l.budget) : "", l.hasBudget() ? csv.amount(l.left()) : "",
             std::to_string(l.bookings), "", "", ""});
  }
  csv.row({"total", "", "", csv.amount(o.income), csv.amount(o.expense), csv.amount(o.previousNet),
           csv.amount(o.net() - o.previousNet), "", o.budget ? csv.amount(o.budget) : "",
           o.budget ? csv.amount(o.left) : "", "", "", "", ""});
  csv.row({"moved", "", "", csv.amount(o.movedIn), csv.amount(o.movedOut), "", "", "", "", "", "",
           "", "", ""});
  for (const BalanceAhead& b : aheadWithin(ahead, o.accounts)) {
    const int32_t d = b.lowest.date;
    csv.row({"ahead", std::to_string(b.account + 1), utf8(s.account(b.account).name), "", "", "",
             "", "", "", "", "", csv.amount(b.monthEnds[0].balance), csv.amount(b.lowest.balance),
             isoDate(dateText(d % 100, d / 100 % 100, d / 10000))});
  }
}

// The PDF printer's document goes to standard output.
class StreamSink : public DocumentSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void open() override {}
  void deliver(std::string_view document) override { out_.write(document.data(), document.size()); }
  void cancel() noexcept override {}

 private:
  std::ostream& out_;
};

void writePdf(const std::vector<std::string>& lines, std::ostream& out) {
  PdfPrinter printer(std::make_unique<StreamSink>(out), PaperSize::A4);
  printer.open();
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  printer.write(bytes);
  printer.close();
}

}  // namespace

int reportCommand(const CommandArguments& a, const CommandSetting& setting, std::ostream& out,
                  std::ostream& err) {
  std::string today;
  try {
    today = workingDateOf(a, setting);
  } catch (const std::invalid_argument& e) {
    err << "kassando report: " << e.what() << "\n";
    return 2;
  }
  CommandLoad load = loadFileForCommand(a.file, a.number("password-fd"), setting.codingText);
  if (!load.loaded()) {
    err << "kassando report: " << a.file << ": " << load.reason() << "\n";
    return 1;
  }
  RunState& s = load.file().state;
  s.workingDate = today;
  s.workingDateNumber = dateNumber(today);
  s.currentFileName = s.openedFile.name;
  s.monthNames = standardMonthNames();
  bookAllDueEntries(s);  // as the opening on that day books them; never saved
  KeyPeriod period;
  try {
    period = periodOf(a, s);
  } catch (const std::invalid_argument& e) {
    err << "kassando report: " << e.what() << "\n";
    return 2;
  }
  const int account = a.number("account").value_or(0);
  if (account > s.lastAccountIndex + 1) {
    err << "kassando report: the file has " << s.lastAccountIndex + 1 << " account(s)\n";
    return 2;
  }
  HostPathFiles files;
  const BudgetBook budgets = loadBudgetFile(files, s.dataDirectory, s.openedFile.name,
                                            s.amountScale, load.file().strongKey.get());
  if (budgets.unreadable)
    err << "kassando report: " << cp437ToUtf8(budgetFilePath(s.dataDirectory, s.openedFile.name))
        << " cannot be read; the report has no budgets\n";
  const AccountRange accounts =
      account == 0 ? AccountRange::all(s.lastAccountIndex) : AccountRange::one(account - 1);
  const KeyOverview o = computeKeyOverview(s, accounts, period, budgets.amounts);
  const std::vector<BalanceAhead> ahead = balancesAhead(s, budgets.amounts);
  const std::string format = a.has("format") ? a.text("format") : "text";
  if (format == "csv" || format == "csv-de") {
    writeCsv(s, o, ahead, format == "csv" ? CsvStyle{} : CsvStyle{';', ','}, out);
    return 0;
  }
  const std::vector<std::string> lines = keyOverviewList(s, o, ahead);
  if (format == "pdf") {
    try {
      writePdf(lines, out);
    } catch (const RunError& e) {
      err << "kassando report: the PDF could not be made (error " << e.number() << ")\n";
      return 1;
    }
    return 0;
  }
  for (const std::string& line : lines) out << cp437ToUtf8(line) << "\n";
  return 0;
}

}  // namespace ksd
