#pragma once
#include <memory>
#include <string>
#include <vector>

#include "print/print_document.hpp"

namespace ksd {

enum class PaperSize { A4, Letter };

// Lays printed pages out as a PDF document through cairo: portrait paper
// with margins of 15 mm, DejaVu Sans Mono (found through fontconfig) at the
// size that fits the widest line across the page, real text that can be
// searched and copied, and the frame drawn as lines. One renderer keeps its
// fonts for every printout of a run. Throws RunError (device error 57), as a
// printer does, when no font can be found or cairo fails.
class PdfRenderer {
 public:
  explicit PdfRenderer(PaperSize paper);
  ~PdfRenderer();
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  std::string render(const std::vector<PrintPage>& pages);

 private:
  struct Fonts;
  PaperSize paper_;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace ksd
