#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kEditorWidth = 29;

bool deletesLast(Key k) {
  return k == key::backspace() || key::scanCode(k) == key::kScanLeft;
}

// ESC, tab and extended keys have no character of their own here.
char typedCharacter(Key k) {
  if (!k.isCharacter()) return ' ';
  return static_cast<unsigned char>(k.character()) < 32 ? ' ' : k.character();
}

}  // namespace

std::string textLineEditor(Run& run, int row, int col, std::string initial) {
  const std::string underline(kEditorWidth, '_');
  setForeground(run, 9);
  printAt(run, row, col, underline);
  setForeground(run, 13);
  printAt(run, row, col, initial);
  std::string text = std::move(initial);
  int p = static_cast<int>(text.size());
  for (;;) {
    setForeground(run, 15);
    printAt(run, row, col + p, cp("▄"));
    Key k = waitTextKey(run);
    if (k == key::enter()) return text;
    if (deletesLast(k)) {
      p = p > 0 ? p - 1 : 0;
      setForeground(run, 9);
      printAt(run, row, col + p, "__");
      text.resize(static_cast<size_t>(p));
    } else if (key::scanCode(k) == key::kScanDel) {
      p = 0;
      text.clear();
      setForeground(run, 9);
      printAt(run, row, col, underline);
    } else if (p < kEditorWidth) {
      char c = typedCharacter(k);
      setForeground(run, 13);
      printAt(run, row, col + p, std::string(1, c));
      text += c;
      ++p;
    }
  }
}

}  // namespace ksd
