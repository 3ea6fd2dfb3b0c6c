/*
 * Puts the key overview into text lines and sends them to the printer or to an export file. Both
 * ways share the key rows, the period line and the closing lines, so they show the same figures;
 * the printed form adds the printer's control sequences and rules. The overview and the balances
 * ahead are passed in ready computed, and nothing here changes them.
 */
#include "report/key_overview_print.hpp"

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "print/export_file.hpp"
#include "print/heading_input.hpp"
#include "print/list_lines.hpp"
#include "print/print_frame.hpp"
#include "print/printer_channel.hpp"
#include "print/printer_check.hpp"
#include "report/key_overview_text.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string periodLine(const RunState& state, const KeyOverview& o) {
  return cp("Kategorien  ") + o.period.label(state) + cp("   Stand : ") + state.workingDate;
}

// The lines after the key rows, each without its line end.
std::vector<std::string> closingLines(const RunState& state, const KeyOverview& o,
                                      const std::vector<BalanceAhead>& ahead) {
  std::vector<std::string> lines{keyTotalRow(state, o)};
  // movedRow gives an empty text when no transfers fell in the period; the row is then left out
  // rather than printed blank.
  if (std::string moved = movedRow(state, o); !moved.empty()) lines.push_back(moved);
  lines.emplace_back();
  lines.push_back(aheadSummaryRow(state, aheadSummary(ahead, o.accounts)));
  // The balances ahead cover more accounts than the overview may show, so they are cut to its
  // range here.
  for (const std::string& row : aheadRows(state, aheadWithin(ahead, o.accounts)))
    lines.push_back(row);
  return lines;
}

// keyLineRow pads its row to a fixed width, which makes the bars of all rows start in the same
// column.
std::string rowWithBar(const RunState& state, const KeyOverview& o, const KeyLine& line) {
  return keyLineRow(state, o, line) + keyBar(o, line).cells();
}

}  // namespace

std::vector<std::string> keyOverviewList(const RunState& state, const KeyOverview& o,
                                         const std::vector<BalanceAhead>& ahead) {
  std::vector<std::string> lines{keyOverviewTitle(state, o.accounts), periodLine(state, o), "",
                                 keyColumnTitles(o), std::string(80, '-')};
  for (const KeyLine& line : o.lines) lines.push_back(rowWithBar(state, o, line));
  lines.push_back(std::string(80, '-'));
  for (std::string& l : closingLines(state, o, ahead)) lines.push_back(std::move(l));
  // Done last, over the finished list, because the padded key rows and titles can end in blanks.
  for (std::string& l : lines) l = std::string(withoutTrailingBlanks(l));
  return lines;
}

void printKeyOverview(Run& run, const KeyOverview& o, const std::vector<BalanceAhead>& ahead) {
  // Comes before the heading is asked for, so that nobody types one for a printer that is not
  // ready.
  if (printerCheck(run) != 0) return;
  const std::string heading = headingInput(run);
  const RunState& state = run.state;
  const PrinterProfile& p = state.printer;
  PrintLayout layout;
  layout.printPageHeader = [&](int page) {
    // Blanks that right-align the heading within 35 characters: a heading of 20 gets 15. The
    // comparison guards the unsigned subtraction, which would wrap around for a longer heading.
    const std::string room(heading.size() < 35 ? 35 - heading.size() : 0, ' ');
    printBytes(run, std::string(3, ' ') + controlSequence(p, 19) + controlSequence(p, 11) +
                        cp("K A T E G O R I E N") + controlSequence(p, 12) +
                        controlSequence(p, 20) + "   " + keyOverviewTitle(state, o.accounts) +
                        kLineEnd + fullDoubleLine(p) + kLineEnd + pageLabel(page) + "  " +
                        periodLine(state, o) + kLineEnd + controlSequence(p, 13) + room + heading +
                        controlSequence(p, 14) + kLineEnd + kLineEnd + controlSequence(p, 17) +
                        keyColumnTitles(o) + controlSequence(p, 18) + kLineEnd + fullDoubleLine(p) +
                        kLineEnd);
  };
  // One entry is two printed lines: the key row and a rule of 80 characters below it. Where the
  // printer profile has no character for the rule, blanks take its place.
  layout.printEntry = [&](int i) {
    printBytes(run,
               rowWithBar(state, o, o.lines[static_cast<size_t>(i)]) + kLineEnd +
                   controlSequence(p, 14) +
                   std::string(80, lineCharacter(p, 23).empty() ? ' ' : lineCharacter(p, 23)[0]) +
                   kLineEnd);
  };
  layout.printClosingLines = [&] {
    std::string bytes = fullDoubleLine(p) + kLineEnd;
    for (const std::string& line : closingLines(state, o, ahead)) bytes += line + kLineEnd;
    printBytes(run, bytes + fullDoubleLine(p) + kLineEnd);
  };
  // The callbacks hold references to locals of this function, so they are good only during this
  // call. An overview without lines passes the range 0 to -1.
  runPrintFrame(run, 0, static_cast<int>(o.lines.size()) - 1, layout);
}

void exportKeyOverview(Run& run, const KeyOverview& o, const std::vector<BalanceAhead>& ahead) {
  const std::string name = exportFileName(run);
  if (name.empty()) return;
  std::string bytes;
  for (const std::string& line : keyOverviewList(run.state, o, ahead)) bytes += line + kLineEnd;
  // The message that the file is saved must follow a successful write; after a failed one the
  // function leaves without it.
  if (!writeExportFile(run, name, bytes)) return;
  setColor(run, 10, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 24, cp("DATEI  ") + name + cp("  gesichert"));
  pauseSeconds(run, 1);
}

}  // namespace ksd
