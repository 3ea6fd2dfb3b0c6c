/*
 * Writes a loaded state's ledger lines as CSV, or hands them to the plain-text accounting writer.
 * A format name is first mapped to its enum value, which then selects the writer and its dialect.
 * CSV output is one heading followed by the rows of each chosen account in turn.
 */
#include "app/export_formats.hpp"

#include <ostream>
#include <string>

#include "app/plain_text_accounting.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "print/csv_line.hpp"

namespace ksd {

namespace {

// Both lists follow the order of the calls in csvRows, so a new column changes all three. Lists of
// different lengths would not compile in the conditional below.
void csvHeading(CsvDialect dialect, std::ostream& out) {
  static const char* const kPlain[] = {"date", "account", "booking", "text", "key", "amount"};
  static const char* const kGerman[] = {"Datum", "Konto", "Nr.", "Text", "Schlüssel", "Betrag"};
  CsvLine heading(dialect);
  for (const char* column : dialect == CsvDialect::German ? kGerman : kPlain) heading.text(column);
  out << csvFileStart(dialect) << heading.str();
}

// The index i starts at 0, but lines start at 1, so booking numbers begin again at 1 for each
// account.
void csvRows(const RunState& s, int i, CsvDialect dialect, std::ostream& out) {
  const Account& a = s.account(i);
  const std::string name = cp437ToUtf8(trimBlanks(a.name));
  for (int n = 1; n <= a.lineCount(); ++n) {
    const EntrySlot& e = a.line(n);
    out << CsvLine(dialect)
               .date(e.date)
               .text(name)
               .number(n)
               .text(cp437ToUtf8(trimBlanks(e.text)))
               .text(cp437ToUtf8(e.key))
               .amount(e.amount, s.amountScale)
               .str();
  }
}

}  // namespace

// Matches exactly, case included. exportCommand dereferences the result unchecked, so each name in
// kExportFormatNames needs a branch here.
std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
  if (name == "csv") return ExportFormat::Csv;
  if (name == "csv-de") return ExportFormat::CsvDe;
  if (name == "journal") return ExportFormat::Journal;
  if (name == "hledger") return ExportFormat::Hledger;
  return std::nullopt;
}

void writeExport(const RunState& s, int account, ExportFormat format, std::ostream& out) {
  if (format == ExportFormat::Journal || format == ExportFormat::Hledger) {
    exportPlainTextAccounting(
        s, account,
        format == ExportFormat::Hledger ? AccountingDialect::Hledger : AccountingDialect::Common,
        out);
    return;
  }
  const CsvDialect dialect = format == ExportFormat::CsvDe ? CsvDialect::German : CsvDialect::Plain;
  csvHeading(dialect, out);
  // Account 3 matches i == 2, and 0 matches each index; a number past the last account would leave
  // the heading alone.
  for (int i = 0; i <= s.lastAccountIndex; ++i)
    if (account == 0 || account == i + 1) csvRows(s, i, dialect, out);
}

}  // namespace ksd
