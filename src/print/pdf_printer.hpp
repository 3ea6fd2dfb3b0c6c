#pragma once
#include <memory>
#include <string>

#include "platform/document_sink.hpp"
#include "platform/printer.hpp"
#include "print/pdf_renderer.hpp"
#include "print/print_document.hpp"

namespace ksd {

// What the printer port gets: the bytes as they are, or each printout laid
// out as pages of a PDF document.
enum class PrintFormat { Raw, Pdf };

// The printer port as a PDF printer: the bytes of one job are read as a
// character printer would print them, and at its end the pages go out as
// one PDF document. Opening proves the destination reachable.
class PdfPrinter : public Printer {
 public:
  PdfPrinter(std::unique_ptr<DocumentSink> sink, PaperSize paper);
  ~PdfPrinter() override;
  void open() override;
  void write(std::string_view bytes) override;
  void endPage() override;
  void close() override;
  bool sendsAtClose() const override { return true; }

 private:
  std::unique_ptr<DocumentSink> sink_;
  PdfRenderer renderer_;
  PrintDocument document_;
  bool open_ = false;
};

// The printer for a setting (see makePrinter and makeDocumentSink) in a
// format. Throws std::invalid_argument for a setting the format cannot use.
std::unique_ptr<Printer> makeFormattedPrinter(
    const std::string& setting, PrintFormat format, PaperSize paper,
    std::chrono::milliseconds spoolerLimit = kDefaultSpoolerLimit,
    DosFiles& files = hostPathFiles());

}  // namespace ksd
