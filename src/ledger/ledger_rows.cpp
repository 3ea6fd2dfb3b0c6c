#include "ledger/ledger_rows.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {

void blankRow(Run& run, int row) {
  printAt(run, row, 1, std::string(80, ' '));
}

Key upperKey(const Key& key) {
  if (key.size() != 1) return key;
  return Key(1, cp437Upper(key[0]));
}

bool isKeyLetter(const Key& key) {
  return key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
}

std::string withoutTransferMarker(std::string_view text) {
  if (text.starts_with("# ")) {
    text.remove_prefix(2);
  } else if (text.starts_with('#')) {
    text.remove_prefix(1);
  }
  std::string result(text.substr(0, 40));
  while (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

}  // namespace ksd
