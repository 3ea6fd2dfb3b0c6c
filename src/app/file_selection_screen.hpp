#pragma once
#include <string>
#include <vector>

#include "ui/run.hpp"

namespace ksd {

// What the user chose on the file selection screen.
enum class SelectionAction {
  OpenFile,     // entry (1..) of the list; in preview mode after F8
  NewFile,      // entry 0, "NEUE - DATEI"
  ChangeCount,  // ALT+1 .. ALT+0: accountCount
  ChangePath,   // F4 accepted: dataDirectory holds the new directory
  End,          // F10
};

struct Selection {
  SelectionAction action = SelectionAction::End;
  int entry = 0;
  int accountCount = 0;
};

// Draws the selection screen below the status box; files are the listed
// names without ".KTO".
void drawFileSelection(Run& run, const std::vector<std::string>& files);

// Draws the screen and runs its key loop until a choice is made.
Selection runFileSelection(Run& run, const std::vector<std::string>& files);

// F10: rows 6..25 cleared, KSD.TMP deleted, the farewell box.
void endAtFileSelection(Run& run);

}  // namespace ksd
