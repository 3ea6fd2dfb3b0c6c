#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

// One change as the user sees it, for undo and redo: made while the object
// lives, named before they change the accounts it touches, and kept under
// its label when the object goes. Without a history (no open file, tests of
// a single dialog) it does nothing.
class EditStep {
 public:
  EditStep(Run& run, int account) : run_(run) { touches(account); }
  ~EditStep();
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;

  void touches(int account);
  // Every account from `first` on (deleting an account moves the later ones).
  void touchesFrom(int first);
  void setLabel(std::string label) { label_ = std::move(label); }

 private:
  Run& run_;
  std::string label_;
};

}  // namespace ksd
