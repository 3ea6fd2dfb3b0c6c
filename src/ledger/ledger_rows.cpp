/*
 * Helpers for blanking rows, comparing keys and cleaning transfer texts.
 */
#include "ledger/ledger_rows.hpp"

#include <string>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

void blankRow(Run& run, int row) {
  printAt(run, row, 1, std::string(80, ' '));
}

Key upperKey(Key key) {
  if (!key.isCharacter()) return key;
  return Key(cp437Upper(key.character()));
}

bool isKeyLetter(Key key) {
  return key.character() >= 'A' && key.character() <= 'Z';
}

bool isKeyLetter(std::string_view field) {
  return field.size() == 1 && isKeyLetter(Key(field[0]));
}

std::string withoutTransferMarker(std::string_view text) {
  // The longer marker is tested first; otherwise "# Miete" would keep its leading blank.
  if (text.starts_with("# ")) {
    text.remove_prefix(2);
  } else if (text.starts_with('#')) {
    text.remove_prefix(1);
  }
  // Trimming after the cut also removes blanks that the cut leaves at the end.
  return std::string(withoutTrailingBlanks(text.substr(0, 40)));
}

}  // namespace ksd
