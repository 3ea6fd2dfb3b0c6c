#include <algorithm>
#include <vector>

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

// The dim rest of a suggested text after the editor's cursor block. It only
// lies over the field: the cells, colours and print position under it come
// back before the key is acted on, so the field itself is drawn as without it.
class Suggestion {
 public:
  Suggestion(Run& run, int row, int col)
      : screen_(run.platform.screen), run_(run), row_(row), col_(col) {}

  void show(const std::string& rest) {
    const int first = col_;
    const int n = std::min(static_cast<int>(rest.size()), kCols - first + 1);
    if (n <= 0) return;
    Page& page = screen_.page(screen_.drawPage());
    saved_.assign(page[static_cast<size_t>(row_ - 1)].begin() + (first - 1),
                  page[static_cast<size_t>(row_ - 1)].begin() + (first - 1 + n));
    const int fg = screen_.foreground(), bg = screen_.background();
    const bool blink = screen_.blinking();
    const int cursorRow = screen_.cursorRow(), cursorCol = screen_.cursorCol();
    setForeground(run_, 8);
    printAt(run_, row_, first, std::string_view(rest).substr(0, static_cast<size_t>(n)));
    screen_.setColors(fg, bg, blink);
    screen_.locate(cursorRow, cursorCol);
  }

  void hide() {
    if (saved_.empty()) return;
    auto& cells = screen_.page(screen_.drawPage())[static_cast<size_t>(row_ - 1)];
    std::copy(saved_.begin(), saved_.end(), cells.begin() + (col_ - 1));
    saved_.clear();
  }

  void moveTo(int col) { col_ = col; }

 private:
  TextScreen& screen_;
  Run& run_;
  int row_;
  int col_;
  std::vector<Cell> saved_;
};

}  // namespace

std::string textLineEditor(Run& run, int row, int col, std::string initial,
                           const TextCompletion& complete) {
  const std::string underline(kEditorWidth, '_');
  setForeground(run, 9);
  printAt(run, row, col, underline);
  setForeground(run, 13);
  printAt(run, row, col, initial);
  std::string text = std::move(initial);
  int p = static_cast<int>(text.size());
  // A preset text is not offered to: only what the user types.
  bool typed = false;
  Suggestion suggestion(run, row, col);
  for (;;) {
    setForeground(run, 15);
    printAt(run, row, col + p, cp("▄"));
    std::string offered;
    if (complete && typed && text.size() >= kMinTypedForSuggestion) {
      offered = complete(text).substr(0, kEditorWidth);
      if (offered.size() > text.size()) {
        suggestion.moveTo(col + p + 1);
        suggestion.show(offered.substr(text.size()));
      } else {
        offered.clear();
      }
    }
    const Key k = waitTextKey(run);
    suggestion.hide();
    if (k == key::enter()) return text;
    typed = true;
    if (k == key::tab() && !offered.empty()) {
      text = offered;
      p = static_cast<int>(text.size());
      setForeground(run, 13);
      printAt(run, row, col, text);
    } else if (deletesLast(k)) {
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
