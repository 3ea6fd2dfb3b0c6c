// The statement import against the load and save of the same file: a CAMT
// statement of 1,000 lines (half of them booked already) into one account of
// 100, 1,000 and 4,998 lines, end to end through the command with its fsync'd
// save; the planning alone, to show that matching the lines against the
// account grows with its length, not with its square; and the reading of a
// statement of 100 to 100,000 entries in each format, with the growth of
// each tenfold step ("per_tenfold", at most 12 where the reading is linear).
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <sstream>
#include <string>

#include "app/command_file.hpp"
#include "app/command_save.hpp"
#include "app/command_table.hpp"
#include "import/bank_profile.hpp"
#include "import/import_plan.hpp"
#include "import/statement_file.hpp"
#include "model/date.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

// The statement keeps this length for every account size, so a rise in the time from 100 to 4,998
// account lines comes from the account and not from the statement.
constexpr int kStatementLines = 1000;

// Days stop at 28, so every month takes them, February included. 12 months of 28 days make a year
// of 336 bookings: n = 400 gives day 9, month 3, year 2011. The largest account, n up to 4,997,
// ends in 2024, before the new statement lines of 2026.
std::string bookingDate(int n) {
  return dateText(1 + n % 28, 1 + n / 28 % 12, 2010 + n / 336);
}

// Cents, with every third booking a credit: n = 0 gives 1999, n = 1 gives -2000. The magnitude
// grows with n, so no two bookings of an account share an amount.
int64_t bookingAmount(int n) {
  return (n % 3 ? -1 : 1) * (1999 + n);
}

// A one-account file of `lines` bookings in date order.
std::string accountFile(int lines) {
  // The account's count field is 50 + lines, since the bookings follow the 50 slots up to the
  // carry forward; it has to agree with the number of lines written below.
  std::string out = "\"19.03.26*\",0,0\r\n\"********************\"\r\n\"Girokonto\",\" 100\"," +
                    std::to_string(50 + lines) + ",0\r\n\"31.12.09\",\"Vortrag\",\"\",100000\r\n";
  for (int n = 0; n < lines; ++n)
    out += "\"" + bookingDate(n) + "\",\"Buchung Nummer " + std::to_string(n) + "\",\"L\"," +
           std::to_string(bookingAmount(n)) + "\r\n";
  return out;
}

// Expects the year as two digits at position 6 and puts it in the 2000s: "22.01.10" becomes
// "2010-01-22".
std::string isoOf(const std::string& d) {
  return "20" + d.substr(6, 2) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2);
}

// Half the lines repeat bookings of the account, half are new in 2026.
std::string camtStatement(int accountLines) {
  // accountLines must not be 0, as it is a divisor below, and must be the length given to
  // accountFile, or the repeated lines would name bookings the account lacks.
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
      "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>"
      "<Acct><Ccy>EUR</Ccy></Acct>\n";
  for (int i = 0; i < kStatementLines; ++i) {
    const bool repeated = i % 2 == 0;
    // The step of 7 spreads the 500 repeats over the account. With 1,000 or 4,998 lines they hit
    // 500 different bookings; with 100 lines the index wraps and each booking comes up five times.
    const int n = repeated ? (i / 2 * 7) % accountLines : i;
    // A repeat takes amount, date and text from the same n as the account: i = 6 gives n = 21, a
    // credit of 20.20 on 2010-01-22. A new line such as i = 7 is a debit of 1.07 on 2026-02-17.
    const int64_t cents = repeated ? bookingAmount(n) : -(100 + i);
    const std::string date =
        repeated ? isoOf(bookingDate(n))
                 : "2026-0" + std::to_string(1 + i % 3) + "-" + std::to_string(10 + i % 18);
    // The amount is written without a sign, which goes into CdtDbtInd instead. Tens and units of
    // the cents are written separately, so that 107 becomes 1.07 and not 1.7.
    out += "<Ntry><Amt Ccy=\"EUR\">" + std::to_string(std::abs(cents) / 100) + "." +
           std::to_string(std::abs(cents) % 100 / 10) + std::to_string(std::abs(cents) % 10) +
           "</Amt><CdtDbtInd>" + (cents < 0 ? "DBIT" : "CRDT") +
           "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>" + date +
           "</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>Haendler " +
           std::to_string(i % 40) + "</Nm></Pty></Cdtr></RltdPties><RmtInf><Ustrd>Buchung Nummer " +
           std::to_string(n) + "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
  }
  return out + "</Stmt></BkToCstmrStmt></Document>\n";
}

void BM_ImportStatement(benchmark::State& st) {
  const int lines = static_cast<int>(st.range(0));
  test::TempDir dir;
  const std::string file = accountFile(lines);
  dir.write("STMT.XML", camtStatement(lines));
  CommandSetting setting{"BENCHCODING", dir.path(), "", nullptr, nullptr, {}};
  for (auto _ : st) {
    st.PauseTiming();
    // The import saves into this file, so each pass starts from the original again; otherwise the
    // second pass would find the new lines booked already. The rewrite stays outside the measured
    // time.
    dir.write("GIRO.KTO", file);
    st.ResumeTiming();
    std::ostringstream out, err;
    int status = runCommand({"import", dir.file("GIRO.KTO"), "--account", "1", dir.file("STMT.XML"),
                             "--yes", "--today", "20.03.26"},
                            setting, out, err);
    if (status != 0) st.SkipWithError(err.str().c_str());
  }
}

// The baseline for BM_ImportStatement, with the same account sizes. The file is written once, and
// each pass loads what the pass before it saved.
void BM_LoadAndSave(benchmark::State& st) {
  test::TempDir dir;
  dir.write("GIRO.KTO", accountFile(static_cast<int>(st.range(0))));
  for (auto _ : st) {
    CommandLoad load = loadFileForCommand(dir.file("GIRO.KTO"), std::nullopt, "BENCHCODING");
    if (!load.loaded()) {
      st.SkipWithError(load.reason().c_str());
      // Without a loaded file there is no state to save, so the loop must be left here.
      break;
    }
    load.file().state.workingDate = "20.03.26";
    const CommandSave saved = saveFileForCommand(dir.file("GIRO.KTO"), load.file().state, "");
    if (!saved.saved) st.SkipWithError(saved.reason.c_str());
  }
}

void BM_PlanImport(benchmark::State& st) {
  const int lines = static_cast<int>(st.range(0));
  test::TempDir dir;
  dir.write("GIRO.KTO", accountFile(lines));
  std::string note;
  RunState s =
      std::move(loadFileForCommand(dir.file("GIRO.KTO"), std::nullopt, "BENCHCODING").file().state);
  s.workingDate = "20.03.26";
  // The date is held as text and as a number; both are set, so that the plan does not work with a
  // number from another day.
  s.workingDateNumber = dateNumber(s.workingDate);
  // Loading and parsing happen once, ahead of the loop, which leaves only the matching in the
  // measured time.
  std::vector<Statement> statements{
      readStatement(camtStatement(lines), StatementFormat::Camt, {}, note)};
  int fresh = 0;
  for (auto _ : st) {
    ImportPlan plan = planImport(s, 0, statements, {});
    fresh = plan.newCount();
    benchmark::DoNotOptimize(plan.lines.data());
  }
  st.counters["new"] = fresh;
}

// Statements of `entries` lines in each format, of the published structures.
std::string centsText(int i, char mark) {
  // Runs from 1.00 to 90.99. Adding 100 and dropping the first digit keeps the leading zero: i = 5
  // gives 105 cents, then "1", the mark and "05".
  const int cents = 100 + i % 9000;
  const std::string tail = std::to_string(cents % 100 + 100).substr(1);
  return std::to_string(cents / 100) + mark + tail;
}

// Not padded, so the CSV dates have days of one and of two digits.
std::string dayOf(int i) {
  return std::to_string(1 + i % 28);
}

std::string csvStatement(int entries) {
  std::string out =
      "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
      "\"Beguenstigter/Zahlungspflichtiger\";\"Betrag\";\"Waehrung\";\"Info\"\n";
  for (int i = 0; i < entries; ++i)
    out += "\"DE02120300000000202051\";\"" + dayOf(i) +
           ".03.26\";\"\";\"LASTSCHRIFT\";\"Rechnung " + std::to_string(i) + "\";\"Haendler " +
           std::to_string(i % 40) + "\";\"-" + centsText(i, ',') +
           "\";\"EUR\";\"Umsatz gebucht\"\n";
  return out;
}

std::string mt940Statement(int entries) {
  std::string out =
      ":20:STARTUMS\r\n:25:10020030/1234567890\r\n:28C:1/1\r\n:60F:C260301EUR0,00\r\n";
  for (int i = 0; i < entries; ++i) {
    // The date fields of :61: have a fixed width, so the day needs two digits: i = 5 gives 106,
    // cut to "06", and the line starts :61:2603060306D1,05.
    const std::string day = std::to_string(101 + i % 28).substr(1);
    out += ":61:2603" + day + "03" + day + "D" + centsText(i, ',') + "NDDTNONREF\r\n:86:105?00" +
           "LASTSCHRIFT?20EREF+" + std::to_string(i) + "?21SVWZ+Rechnung " + std::to_string(i) +
           "?32Haendler " + std::to_string(i % 40) + "\r\n";
  }
  return out + ":62F:C260331EUR0,00\r\n-\r\n";
}

// Status and creditor name stand directly in their elements, as in older camt.053 versions, where
// camtStatement nests them in Cd and Pty. The line breaks inside an entry give the reader white
// space between elements.
std::string camtEntries(int entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><BkToCstmrStmt><Stmt>"
      "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id><Ccy>EUR</Ccy></Acct>\n";
  for (int i = 0; i < entries; ++i)
    out += "<Ntry>\n<Amt Ccy=\"EUR\">" + centsText(i, '.') +
           "</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>\n<BookgDt><Dt>2026-03-" +
           std::to_string(101 + i % 28).substr(1) +
           "</Dt></BookgDt>\n<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Haendler " +
           std::to_string(i % 40) + "</Nm></Cdtr></RltdPties><RmtInf><Ustrd>Rechnung " +
           std::to_string(i) + "</Ustrd></RmtInf></TxDtls></NtryDtls>\n</Ntry>\n";
  return out + "</Stmt></BkToCstmrStmt></Document>\n";
}

// Reads a statement of st.range(0) entries; "per_tenfold" is its time over
// that of the tenth as many entries, measured in the same run.
void readEntries(benchmark::State& st, const char* format, std::string (*make)(int)) {
  // Outlives the single call, so a size can find the time of the tenth as many entries. This needs
  // the sizes to run in ascending order; the format in the key keeps the three series apart.
  static std::map<std::pair<std::string, int64_t>, double> secondsPerRead;
  const int entries = static_cast<int>(st.range(0));
  const std::string bytes = make(entries);
  size_t lines = 0;
  // Processor time: the machine is shared, and the reading is one thread.
  const std::clock_t start = std::clock();
  for (auto _ : st) {
    std::string note;
    // The format is left to detection, so its cost is part of the time; the format argument only
    // labels the result.
    lines = readStatement(bytes, StatementFormat::Auto, shippedBankProfiles(), note).lines.size();
  }
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                         static_cast<double>(st.iterations());
  // A reader that dropped entries would look faster than it is, so a short count is reported as an
  // error.
  if (lines != static_cast<size_t>(entries)) st.SkipWithError("not every entry read");
  secondsPerRead[{format, entries}] = seconds;
  // The smallest size finds no predecessor and gets no counter. With 2 ms for 1,000 entries and 20
  // ms for 10,000, the counter shows 10.
  const auto smaller = secondsPerRead.find({format, entries / 10});
  if (smaller != secondsPerRead.end()) st.counters["per_tenfold"] = seconds / smaller->second;
}

void BM_ReadCsv(benchmark::State& st) {
  readEntries(st, "csv", csvStatement);
}
void BM_ReadMt940(benchmark::State& st) {
  readEntries(st, "mt940", mt940Statement);
}
void BM_ReadCamt(benchmark::State& st) {
  readEntries(st, "camt", camtEntries);
}

// Gives 100, 1,000, 10,000 and 100,000 in this order, the tenfold steps that readEntries looks up.
BENCHMARK(BM_ReadCsv)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMt940)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCamt)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportStatement)->Arg(100)->Arg(1000)->Arg(4998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSave)->Arg(100)->Arg(1000)->Arg(4998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanImport)->Arg(100)->Arg(1000)->Arg(4998)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
