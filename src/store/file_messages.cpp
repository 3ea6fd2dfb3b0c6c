/*
 * Shows messages about account files in screen row 25 and waits for a key; the two report
 * functions only build the text and pass it to showFileMessage.
 */
#include "store/file_messages.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

void showFileMessage(Run& run, std::string_view text) {
  tone(run, 200, 2);
  setColor(run, 14, 4);
  printAt(run, 25, 1, std::string(80, ' '));
  // Centres the text: 20 characters start at column 31, 78 or more at column 1.
  int col = text.size() >= 78 ? 1 : 41 - static_cast<int>(text.size()) / 2;
  printAt(run, 25, col, text.substr(0, 80));
  waitKey(run);
}

void reportDamagedFile(Run& run, const LoadOutcome& outcome) {
  std::string text = cp("Datei beschädigt !!");
  if (outcome.line > 0) text += "  Zeile " + std::to_string(outcome.line);
  text += cp("  - nicht geladen");
  showFileMessage(run, text);
}

void reportNotSaved(Run& run, std::string_view reasonUtf8) {
  std::string text(reasonUtf8);
  if (!text.empty()) text += "  -  ";
  // Converts the joined text once, so the reason must still be UTF-8.
  showFileMessage(run, cp(text + "Datei NICHT gesichert"));
}

}  // namespace ksd
