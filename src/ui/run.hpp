#pragma once
#include "model/run_state.hpp"
#include "model/undo_history.hpp"
#include "platform/platform.hpp"

namespace ksd {

// One run of the program: its machine, its values and the few run-wide
// variables every screen shares.
struct Run {
  Platform& platform;
  RunState& state;
  bool passwordVisible = false;
  UndoHistory* history = nullptr;  // while a file is open: its steps for undo and redo
};

}  // namespace ksd
