/*
 * Collects the bytes of one job as pages in memory and hands them to the sink as a single PDF at
 * close; until then the sink is only opened.
 */
#include "print/pdf_printer.hpp"

namespace ksd {

PdfPrinter::PdfPrinter(std::unique_ptr<DocumentSink> sink, PaperSize paper)
    : sink_(std::move(sink)), renderer_(paper) {}

PdfPrinter::~PdfPrinter() {
  if (open_) sink_->cancel();
}

void PdfPrinter::open() {
  if (open_) return;
  // The sink opens first: if it throws, open_ stays false and the destructor cancels nothing.
  sink_->open();
  document_ = PrintDocument{};
  open_ = true;
}

void PdfPrinter::write(std::string_view bytes) {
  if (!open_) open();
  document_.write(bytes);
}

void PdfPrinter::endPage() {
  document_.endPage();
}

void PdfPrinter::close() {
  if (!open_) return;
  // Cleared before rendering, so that after a failure the destructor does not cancel a second time
  // and another close does nothing.
  open_ = false;
  document_.finish();
  std::string pdf;
  try {
    pdf = renderer_.render(document_.pages());
  } catch (...) {
    sink_->cancel();
    throw;
  }
  document_ = PrintDocument{};
  sink_->deliver(pdf);
}

std::unique_ptr<Printer> makeFormattedPrinter(const std::string& setting, PrintFormat format,
                                              PaperSize paper,
                                              std::chrono::milliseconds spoolerLimit,
                                              DosFiles& files) {
  if (format == PrintFormat::Raw) return makePrinter(setting, spoolerLimit);
  return std::make_unique<PdfPrinter>(makeDocumentSink(setting, spoolerLimit, files), paper);
}

}  // namespace ksd
