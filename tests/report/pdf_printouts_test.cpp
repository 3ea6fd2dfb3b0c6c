// Every printout rendered as a PDF and read back with the poppler tools:
// page count and size from pdfinfo, the text layer from pdftotext -layout
// against the raw printout, and a page picture from pdftoppm for the frame.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "model/date.hpp"
#include "platform/cp437.hpp"
#include "print/line_types.hpp"
#include "print/pdf_printer.hpp"
#include "print/printed_lists.hpp"
#include "print/search_screen.hpp"
#include "report/sums_screen.hpp"
#include "sum_fixture.hpp"

namespace ksd {
namespace {

using test::SumFixture;

std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool haveTools() {
  return std::system(
             "{ command -v pdfinfo && command -v pdftotext && command -v pdftoppm; } "
             ">/dev/null 2>&1") == 0;
}

std::string infoField(const std::string& info, const std::string& field) {
  const size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  const size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

// Text lines with their blanks folded, empty lines left out: the text of a
// printout whatever the spacing between its columns.
std::vector<std::string> foldedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  auto take = [&] {
    std::string folded;
    std::istringstream words(line);
    for (std::string w; words >> w;) folded += (folded.empty() ? "" : " ") + w;
    if (!folded.empty()) lines.push_back(folded);
    line.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == '\f')
      take();
    else
      line += c;
  }
  take();
  return lines;
}

// What a raw printout (empty control sequences) shows as text: its frame
// characters are lines on the page, and so is a line of nothing but dashes.
std::string rawText(const std::string& cp437) {
  std::string text;
  for (char c : cp437) {
    const char32_t u = cp437ToUnicode(static_cast<uint8_t>(c));
    if (static_cast<uint8_t>(c) < 0x20)
      text += c;  // line ends and form feeds stay what they are
    else if (u >= 0x2500 && u < 0x2580)
      text += ' ';
    else
      appendUtf8(text, u);
  }
  std::string out;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    if (l.find_first_not_of("-= \r") == std::string::npos) continue;
    out += l + "\n";
  }
  return out;
}

// A grey picture of a page, one byte a pixel.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
  bool dark(int x, int y) const {
    return static_cast<uint8_t>(pixels[static_cast<size_t>(y * width + x)]) < 200;
  }
};

Picture pageOne(const std::string& pdf, const std::string& root) {
  output("pdftoppm -r 150 -gray -f 1 -l 1 -singlefile " + pdf + " " + root);
  std::ifstream in(root + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  p.pixels.resize(static_cast<size_t>(p.width * p.height));
  in.read(p.pixels.data(), static_cast<std::streamsize>(p.pixels.size()));
  return p;
}

// The 41 bookings "Zeile i" after the fixture's own: two pages of the
// ledger and of a search for them.
void bookFortyOne(SumFixture& f) {
  for (int i = 1; i <= 41; ++i)
    f.book(0, dateText(1 + i % 28, 1 + i / 28, 95), "Zeile " + std::to_string(i) + cp(" Grüße"),
           i % 2 ? "A" : "B12", i % 3 ? -i * 100 : i * 1001);
}

struct Printout {
  const char* name;
  std::string keys;
  std::function<void(Run&)> print;
  int pages;
};

const std::vector<Printout>& printouts() {
  static const std::vector<Printout> all = {
      {"account ledger", R"("1" ENTER ENTER "Kontoauszug" ENTER)",
       [](Run& run) { printAccount(run, 0, 48); }, 2},
      {"search list", R"(T "zeile" ENTER P "Suche" ENTER ESC)",
       [](Run& run) {
         int account = 0;
         searchScreen(run, account);
       },
       2},
      {"overview of all accounts", R"("Alle" ENTER)", [](Run& run) { printOverview(run); }, 1},
      {"month sums of all accounts", "P ESC",
       [](Run& run) { sumsScreen(run, AccountRange::all(2), SumMode::Month); }, 1},
  };
  return all;
}

// Prints one printout into a fresh run, raw or as a PDF; gives the bytes.
std::string print(const Printout& p, PrintFormat format, PaperSize paper = PaperSize::A4,
                  const std::function<void(SumFixture&)>& adjust = {}) {
  SumFixture f(p.keys);
  f.state().printer.lineCharacters = lineCharactersOf(0);
  bookFortyOne(f);
  if (adjust) adjust(f);
  const std::string target = f.dir().file("out.pdf");
  if (format == PrintFormat::Pdf)
    f.platform().printer = makeFormattedPrinter(target, format, paper);
  f.runUntilKeysEnd(p.print);
  if (format == PrintFormat::Raw) return f.printed();
  return f.dir().exists("out.pdf") ? f.dir().read("out.pdf") : "";
}

class PdfPrintouts : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveTools()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) missing";
  }
  // Writes a document where the poppler tools can read it.
  std::string saved(const std::string& pdf, const std::string& name) {
    dir_.write(name, pdf);
    return dir_.file(name);
  }
  test::TempDir dir_;
};

TEST_F(PdfPrintouts, EveryPrintoutHasItsPagesOnA4AndTheRawPrintoutsText) {
  for (const Printout& p : printouts()) {
    const std::string pdf = saved(print(p, PrintFormat::Pdf), "out.pdf");
    const std::string info = output("pdfinfo " + pdf);
    EXPECT_EQ(infoField(info, "Pages"), std::to_string(p.pages)) << p.name;
    EXPECT_EQ(infoField(info, "Page size"), "595.276 x 841.89 pts (A4)") << p.name;
    const std::vector<std::string> text = foldedLines(output("pdftotext -layout " + pdf + " -"));
    EXPECT_EQ(text, foldedLines(rawText(print(p, PrintFormat::Raw)))) << p.name;
  }
}

TEST_F(PdfPrintouts, LetterPaperIsASetting) {
  const std::string pdf =
      saved(print(printouts()[2], PrintFormat::Pdf, PaperSize::Letter), "l.pdf");
  EXPECT_EQ(infoField(output("pdfinfo " + pdf), "Page size"), "612 x 792 pts (letter)");
}

TEST_F(PdfPrintouts, FrameLinesRunThroughTheWholeTableAndCross) {
  const std::string pdf = saved(print(printouts()[0], PrintFormat::Pdf), "frame.pdf");
  const Picture page = pageOne(pdf, dir_.file("page"));
  ASSERT_GT(page.width, 1000);
  // The longest line down and the longest line across the page.
  int bestX = 0, top = 0, down = 0, across = 0;
  for (int x = 0; x < page.width; ++x) {
    for (int y = 0, run = 0; y < page.height; ++y) {
      run = page.dark(x, y) ? run + 1 : 0;
      if (run > down) down = run, bestX = x, top = y + 1 - run;
    }
  }
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0, run = 0; x < page.width; ++x) {
      run = page.dark(x, y) ? run + 1 : 0;
      across = std::max(across, run);
    }
  }
  // 40 bookings with their separators take most of the page's height, and
  // the text takes the 180 mm across.
  EXPECT_GT(down, page.height * 6 / 10);
  EXPECT_GT(across, page.width * 8 / 10);
  // The column line begins and ends on the lines across it, where a glyph
  // would stand out above and below them; in between the separators cross it.
  auto lineAcross = [&](int y) {
    for (int d = 0; d <= 4; ++d)
      if (page.dark(bestX - 12, y + d) && page.dark(bestX + 12, y + d)) return true;
    return false;
  };
  EXPECT_TRUE(lineAcross(top)) << "top " << top;
  EXPECT_TRUE(lineAcross(top + down - 5)) << "bottom " << top + down;
  int crossings = 0;
  for (int y = top; y < top + down; ++y)
    crossings += page.dark(bestX - 4, y) && page.dark(bestX + 4, y) && !page.dark(bestX - 4, y - 2);
  EXPECT_GE(crossings, 40);
}

TEST_F(PdfPrintouts, BoldAndCondensedOfTheProfileAndItsFormFeed) {
  auto escpProfile = [](SumFixture& f) {
    auto& seq = f.state().printer.controlSequences;
    seq[0] = "\x1b@";  // reset
    seq[8] = "\f";     // page end: a form feed
    seq[12] =
        "\x1b"
        "E";  // emphasis on, off
    seq[13] =
        "\x1b"
        "F";
    seq[16] = "\x0f";  // column titles condensed
    seq[17] = "\x12";
  };
  const std::string pdf =
      saved(print(printouts()[0], PrintFormat::Pdf, PaperSize::A4, escpProfile), "escp.pdf");
  // The form feed and the printout's own page end make one page break.
  EXPECT_EQ(infoField(output("pdfinfo " + pdf), "Pages"), "2");
  const std::string fonts = output("pdffonts " + pdf);
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
  const std::string text = output("pdftotext -layout " + pdf + " -");
  EXPECT_NE(text.find("Zeile 41 Grüße"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// How many recorded screens showed the text.
int shotsShowing(SumFixture& f, const std::string& text) {
  int n = 0;
  for (const ScreenShot& shot : f.display().shots()) {
    for (int r = 1; r <= 25; ++r) {
      if (!shot.graphics && rowText(shot.page, r).find(text) != std::string::npos) {
        ++n;
        break;
      }
    }
  }
  return n;
}

const char* const kNotReady = "D R U C K E R   nicht bereit !!";

TEST_F(PdfPrintouts, ASpoolerCommandGetsOneCompleteDocumentPerPrintout) {
  // The spooler keeps what it reads as job-N.pdf and fails unless it is a
  // whole PDF document.
  dir_.write("spool.sh",
             "n=$(ls \"$1\" | grep -c '^job-')\n"
             "job=\"$1/job-$((n + 1)).pdf\"\n"
             "cat > \"$job\" && pdfinfo \"$job\" >/dev/null 2>&1\n");
  ::mkdir(dir_.file("jobs").c_str(), 0755);
  SumFixture f(R"("1" ENTER ENTER "Konto" ENTER "Alle" ENTER)");
  f.state().printer.lineCharacters = lineCharactersOf(0);
  bookFortyOne(f);
  f.platform().printer =
      makeFormattedPrinter("cmd:/bin/sh " + dir_.file("spool.sh") + " " + dir_.file("jobs"),
                           PrintFormat::Pdf, PaperSize::A4);
  f.runUntilKeysEnd([](ksd::Run& run) {
    printAccount(run, 0, 48);
    printOverview(run);
  });
  EXPECT_EQ(shotsShowing(f, kNotReady), 0);
  EXPECT_EQ(infoField(output("pdfinfo " + dir_.file("jobs/job-1.pdf")), "Pages"), "2");
  EXPECT_EQ(infoField(output("pdfinfo " + dir_.file("jobs/job-2.pdf")), "Pages"), "1");
  EXPECT_FALSE(dir_.exists("jobs/job-3.pdf"));
}

TEST_F(PdfPrintouts, AFailedSpoolerOrAnUnwritablePathIsNotReadyAndTheSessionGoesOn) {
  struct Case {
    std::string setting;
    std::string keys;  // each box waits for a key, then the next printout runs
  } cases[] = {
      // Exits at once: found out when the document is sent, after the printout.
      {"cmd:false", R"("1" ENTER ENTER "Konto" ENTER ENTER "Alle" ENTER ENTER)"},
      // Found out by the printer check: no printout starts.
      {"file:" + dir_.file("no/such/folder/out.pdf"), "ENTER ENTER"},
  };
  for (const Case& c : cases) {
    SumFixture f(c.keys);
    bookFortyOne(f);
    f.platform().printer = makeFormattedPrinter(c.setting, PrintFormat::Pdf, PaperSize::A4);
    const bool keysRanOut = f.runUntilKeysEnd([](ksd::Run& run) {
      printAccount(run, 0, 48);
      printOverview(run);
    });
    EXPECT_FALSE(keysRanOut) << c.setting;
    EXPECT_GT(shotsShowing(f, kNotReady), 0) << c.setting;
    int warnings = 0;  // box 80 sounds 2500 Hz, then 1500 Hz
    for (const Tone& t : f.sound().tones) warnings += t.hertz == 2500;
    EXPECT_EQ(warnings, 2) << c.setting << ": one box for each printout";
  }
}

// A spooler that takes the printout and never ends is ended after its time
// limit; the printout is reported not printed and the session goes on.
TEST_F(PdfPrintouts, AHangingSpoolerIsNotReadyInBothForms) {
  dir_.write("hang.sh", "cat >/dev/null; sleep 30\n");
  for (const PrintFormat format : {PrintFormat::Pdf, PrintFormat::Raw}) {
    SumFixture f(R"("1" ENTER ENTER "Konto" ENTER ENTER)");
    bookFortyOne(f);
    f.platform().printer = makeFormattedPrinter("cmd:/bin/sh " + dir_.file("hang.sh"), format,
                                                PaperSize::A4, std::chrono::milliseconds(100));
    f.runUntilKeysEnd([](ksd::Run& run) { printAccount(run, 0, 48); });
    EXPECT_GT(shotsShowing(f, kNotReady), 0) << (format == PrintFormat::Pdf ? "pdf" : "raw");
  }
}

}  // namespace
}  // namespace ksd
