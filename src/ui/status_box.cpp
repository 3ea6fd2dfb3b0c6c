/*
 * Paints the status box from the run's state in layers: cleared screen, frame, memory panel, then
 * the three labelled values. The order matters, because each layer overwrites cells of the one
 * before.
 */
#include "ui/status_box.hpp"

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

std::string frameLine(std::string_view left, std::string_view fill, std::string_view right) {
  std::string line = cp(left);
  const std::string piece = cp(fill);
  for (int i = 0; i < 78; ++i) line += piece;
  return line + cp(right);
}

void drawFrame(Run& run) {
  // Background 0 set here also serves the panel and the labels, which change only the foreground.
  setColor(run, 4, 0);
  printAt(run, 1, 1, frameLine("╔", "═", "╗"));
  for (int row = 2; row <= 4; ++row) printAt(run, row, 1, frameLine("║", " ", "║"));
  printAt(run, 5, 1, frameLine("╚", "═", "╝"));
  // The tees at columns 34 and 50 replace pieces of the finished border, so the full frame lines
  // must come first.
  printAt(run, 1, 34, cp("╤═══════════════╤"));
  printAt(run, 2, 34, cp("│               │"));
  printAt(run, 3, 34, cp("│               │"));
  printAt(run, 4, 50, cp("│"));
  printAt(run, 5, 50, cp("╧"));
}

void drawMemoryPanel(Run& run) {
  setForeground(run, 12);
  printAt(run, 2, 36, cp("Arb.-Speicher"));
  setForeground(run, 14);
  printAt(run, 3, 36, maskNumber(freeMemory(run.state), "######") + cp("  Bytes"));
}

void drawLabelled(Run& run, int row, std::string_view label, int color, const std::string& value) {
  setForeground(run, 15);
  printAt(run, row, 52, cp(label));
  setForeground(run, color);
  // Continues at the print position the label left behind.
  print(run, value);
}

}  // namespace

void drawStatusBox(Run& run) {
  const RunState& s = run.state;
  setBackground(run, 7);
  clearScreen(run);
  drawFrame(run);
  drawMemoryPanel(run);
  drawLabelled(run, 2, "Konto Datei     : ", 12, s.currentFileName);
  drawLabelled(run, 3, "Letzter Zugriff : ", 11, s.lastAccessDate);
  drawLabelled(run, 4, "Datum heute     : ", s.previewMode ? 13 + 16 : 13, s.workingDate);
}

}  // namespace ksd
