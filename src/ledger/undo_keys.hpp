#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

enum class HistoryMove { Undo, Redo };
// The move that a key asks for: R redoes, U (any other key) undoes.
HistoryMove historyMoveOf(Key k);

// U and R of the ledger, the standing list and the overview by key: undoes
// or redoes the last step of the session. Returns the row-25 notice that
// says which step (and its account where that is not `shownAccount`), or,
// with the warning tone, an empty text when none is left.
std::string moveInHistory(Run& run, HistoryMove move, int shownAccount);

// The notice on row 25, in place of the command keys until the next key.
void showStepNotice(Run& run, const std::string& notice);

}  // namespace ksd
