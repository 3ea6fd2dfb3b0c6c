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
Key upperKey(const Key& key);

// True for the single letters A..Z (after upperKey).
bool isKeyLetter(const Key& key);

// The text of a linked-transfer half without its marker ("# " or a lone
// "#"), cut to 40 characters, trailing blanks removed.
std::string withoutTransferMarker(std::string_view text);

}  // namespace ksd
