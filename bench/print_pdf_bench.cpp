// The longest printout, the ledger of a full account (4998 bookings, 125
// pages), laid out as a PDF document: reading the printer bytes into pages,
// then cairo drawing them. bench/run measures the whole run with its memory.
#include <benchmark/benchmark.h>

#include <string>

#include "model/date.hpp"
#include "print/line_types.hpp"
#include "print/pdf_renderer.hpp"
#include "print/printed_lists.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

// The raw printout of every booking of a full account, for a printer whose
// page end is a form feed.
std::string fullLedgerPrintout() {
  test::HeadlessRun h(R"("1" ENTER ENTER "Kontoauszug 1995" ENTER)", 1);
  RunState& state = h.state();
  state.printer.lineCharacters = lineCharactersOf(0);
  state.printer.controlSequences[8] = "\f";  // the page ends travel with the bytes
  Account& a = state.account(0);
  a.name = "Girokonto";
  const int bookings = a.slotLimit() - 2 - kCarryForwardSlot;
  for (int i = 0; i < bookings; ++i) {
    a.slot(kFirstLedgerSlot + i) = {dateText(1 + i % 28, 1 + i / 28 % 12, 80 + i / 336),
                                    "Buchung Nummer " + std::to_string(i), i % 5 ? "L" : "A12",
                                    (i % 3 ? -1 : 1) * (1999 + i)};
  }
  a.lastSlot = kCarryForwardSlot + bookings;
  printAccount(h.run(), 0, bookings);
  return h.printed();
}

void BM_FullLedgerAsPdf(benchmark::State& bench) {
  const std::string printout = fullLedgerPrintout();
  PdfRenderer renderer(PaperSize::A4);
  size_t bytes = 0, pages = 0;
  for (auto _ : bench) {
    PrintDocument document;
    document.write(printout);
    document.finish();
    pages = document.pages().size();
    bytes = renderer.render(document.pages()).size();
  }
  bench.counters["pages"] = static_cast<double>(pages);
  bench.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_FullLedgerAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
