#pragma once
#include "model/run_state.hpp"
#include "model/undo_history.hpp"
#include "platform/platform.hpp"

namespace ksd {

// Told before every key wait of the run, by the screens' key waits (never by
// the platform): the session journal writes the changed tables there.
class KeyWaitWatcher {
 public:
  virtual void beforeKeyWait() = 0;

 protected:
  ~KeyWaitWatcher() = default;
};

// One run of the program: its machine, its values and the few run-wide
// variables every screen shares.
struct Run {
  Platform& platform;
  RunState& state;
  bool passwordVisible = false;
  UndoHistory* history = nullptr;            // while a file is open: its steps for undo and redo
  KeyWaitWatcher* keyWaitWatcher = nullptr;  // while a file is open: its journal
};

}  // namespace ksd
