#include "print/pdf_renderer.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "print/frame_lines.hpp"

namespace ksd {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMargin = 15 * kPointsPerMm;
constexpr double kNarrowest = 80;  // columns: a list is never set larger than this allows
// Lines stand this far apart when a page has room for it; a full page
// brings them closer, down to the least distance that keeps text apart.
constexpr double kNaturalPitch = 1.17, kLeastPitch = 0.75;  // in font sizes
constexpr double kSingleWidth = 0.5, kDoubleWidth = 0.4;    // points
constexpr double kDoubleGap = 0.9;  // points from the middle to each of the two strokes

struct Paper {
  double width, height;
};

Paper paperOf(PaperSize size) {
  if (size == PaperSize::Letter) return {8.5 * 72, 11 * 72};
  return {210 * kPointsPerMm, 297 * kPointsPerMm};
}

FcPattern* matchFont(int weight) {
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcPatternAddInteger(wanted, FC_SPACING, FC_MONO);
  FcPatternAddInteger(wanted, FC_WEIGHT, weight);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  FcChar8* file = nullptr;
  if (found && FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) {
    FcPatternDestroy(found);
    found = nullptr;
  }
  if (!found) throw RunError(err::kDeviceIo, "PDF: no monospaced font found through fontconfig");
  return found;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a little memory while it reads its configuration, once a
// process; the leak checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

struct PdfRenderer::Fonts {
  FcPattern* patterns[2] = {nullptr, nullptr};
  cairo_font_face_t* faces[2] = {nullptr, nullptr};  // regular, bold
  Fonts() {
    patterns[0] = matchFont(FC_WEIGHT_REGULAR);
    patterns[1] = matchFont(FC_WEIGHT_BOLD);
    for (int i = 0; i < 2; ++i) faces[i] = cairo_ft_font_face_create_for_pattern(patterns[i]);
  }
  ~Fonts() {
    for (int i = 0; i < 2; ++i) {
      if (faces[i]) cairo_font_face_destroy(faces[i]);
      if (patterns[i]) FcPatternDestroy(patterns[i]);
    }
  }
};

namespace {

// Where the lines of every page go: one font size and one line distance for
// the whole printout.
struct Layout {
  double cellWidth = 0, pitch = 0, fontSize = 0, baseline = 0;  // baseline below a line's top
};

class PageWriter {
 public:
  PageWriter(cairo_t* cr, const Layout& layout, cairo_font_face_t* const* faces)
      : cr_(cr), layout_(layout), faces_(faces) {}

  void drawPage(const PrintPage& page) {
    const PageFrame frame = pageFrame(page);
    for (size_t l = 0; l < page.lines.size(); ++l) drawText(page.lines[l], frame.drawn[l], l);
    drawFrame(frame);
  }

 private:
  double xOf(double column) const { return kMargin + column * layout_.cellWidth; }
  double yOf(double line) const { return kMargin + line * layout_.pitch; }

  void useFont(bool bold, bool condensed) {
    if (fontChosen_ && bold == bold_ && condensed == condensed_) return;
    fontChosen_ = true;
    bold_ = bold;
    condensed_ = condensed;
    cairo_set_font_face(cr_, faces_[bold ? 1 : 0]);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, layout_.fontSize * (condensed ? kCondensedWidth : 1.0),
                            layout_.fontSize);
    cairo_set_font_matrix(cr_, &m);
  }

  // Text goes out in runs of one style, broken where the frame or a gap of
  // blanks stands, each run placed at its own column.
  void drawText(const PrintLine& line, const std::vector<bool>& drawn, size_t index) {
    const std::vector<double> x = cellOffsets(line);
    const double baseline = yOf(static_cast<double>(index)) + layout_.baseline;
    size_t c = 0;
    while (c < line.size()) {
      if (drawn[c] || line[c].ch == ' ') {
        ++c;
        continue;
      }
      const size_t start = c;
      std::string text;
      size_t end = c;  // one past the last character that is not a blank
      for (; c < line.size() && !drawn[c] && line[c].bold == line[start].bold &&
             line[c].condensed == line[start].condensed;
           ++c) {
        if (line[c].ch == ' ') {
          if (c + 1 < line.size() && line[c + 1].ch == ' ') break;
          continue;
        }
        end = c + 1;
      }
      for (size_t i = start; i < end; ++i) appendUtf8(text, cp437ToUnicode(line[i].ch));
      c = std::max(c, end);
      useFont(line[start].bold, line[start].condensed);
      cairo_move_to(cr_, xOf(x[start]), baseline);
      cairo_show_text(cr_, text.c_str());
    }
  }

  void strokeAll(const std::vector<FrameSegment>& segments, bool horizontal, Stroke stroke) {
    const bool twice = stroke == Stroke::Double;
    bool any = false;
    for (const FrameSegment& s : segments) {
      if (s.stroke != stroke) continue;
      any = true;
      for (double offset : {-kDoubleGap, kDoubleGap}) {
        const double shift = twice ? offset : 0;
        if (horizontal) {
          const double y = yOf(s.at + 0.5) + shift;
          cairo_move_to(cr_, xOf(s.from), y);
          cairo_line_to(cr_, xOf(s.to), y);
        } else {
          const double x = xOf(s.at) + shift;
          cairo_move_to(cr_, x, yOf(s.from));
          cairo_line_to(cr_, x, yOf(s.to));
        }
        if (!twice) break;
      }
    }
    if (!any) return;
    cairo_set_line_width(cr_, twice ? kDoubleWidth : kSingleWidth);
    cairo_stroke(cr_);
  }

  void drawFrame(const PageFrame& frame) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    for (Stroke stroke : {Stroke::Single, Stroke::Double}) {
      strokeAll(frame.horizontal, true, stroke);
      strokeAll(frame.vertical, false, stroke);
    }
  }

  cairo_t* cr_;
  const Layout& layout_;
  cairo_font_face_t* const* faces_;
  bool fontChosen_ = false, bold_ = false, condensed_ = false;
};

Layout layoutFor(const std::vector<PrintPage>& pages, const Paper& paper, cairo_t* cr,
                 cairo_font_face_t* face) {
  double columns = kNarrowest;
  size_t lines = 1;
  for (const PrintPage& page : pages) {
    lines = std::max(lines, page.lines.size());
    for (const PrintLine& line : page.lines) columns = std::max(columns, cellOffsets(line).back());
  }
  // The font's own measures at size 1: the advance of a character, and the
  // height of a capital that is centred in its line.
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  const double advance = capital.x_advance;

  Layout l;
  const double width = paper.width - 2 * kMargin, height = paper.height - 2 * kMargin;
  l.fontSize = width / (columns * advance);
  l.pitch = std::min(l.fontSize * kNaturalPitch, height / static_cast<double>(lines));
  l.fontSize = std::min(l.fontSize, l.pitch / kLeastPitch);
  l.cellWidth = l.fontSize * advance;
  l.baseline = l.pitch / 2 + l.fontSize * capital.height / 2;
  return l;
}

}  // namespace

PdfRenderer::PdfRenderer(PaperSize paper) : paper_(paper) {}
PdfRenderer::~PdfRenderer() = default;

std::string PdfRenderer::render(const std::vector<PrintPage>& pages) {
  if (!fonts_) fonts_ = std::make_unique<Fonts>();
  const Paper paper = paperOf(paper_);
  std::string pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendTo, &pdf, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "kassando");
  cairo_t* cr = cairo_create(surface);
  const Layout layout = layoutFor(pages, paper, cr, fonts_->faces[0]);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PrintPage& page : pages) {
    PageWriter(cr, layout, fonts_->faces).drawPage(page);
    cairo_show_page(cr);
  }
  if (pages.empty()) cairo_show_page(cr);  // a document has at least one page
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
    throw RunError(err::kDeviceIo,
                   std::string("PDF: ") +
                       cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
  return pdf;
}

}  // namespace ksd
