#pragma once
#include <string>
#include <string_view>

#include "platform/keys.hpp"
#include "ui/run.hpp"

namespace ksd {

// Small pieces the ledger dialogs share.

// 80 blanks on `row` in the current colours.
void blankRow(Run& run, int row);

// A key as the dialogs compare it: one character in capitals; extended keys
// unchanged.
Key upperKey(Key key);

// True for the letters A..Z (after upperKey), and for a key field that is
// one such letter.
bool isKeyLetter(Key key);
bool isKeyLetter(std::string_view field);

// The text of a linked-transfer half without its marker ("# " or a lone
// "#"), cut to 40 characters, trailing blanks removed.
std::string withoutTransferMarker(std::string_view text);

}  // namespace ksd
