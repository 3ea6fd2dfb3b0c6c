/*
 * Hands touched accounts to the run's history and commits on destruction, so touches must come
 * before the account changes.
 */
#include "ui/edit_step.hpp"

namespace ksd {

void EditStep::touches(int account) {
  if (run_.history) run_.history->begin(run_.state, account);
}

void EditStep::touchesFrom(int first) {
  for (int i = first; i < static_cast<int>(run_.state.accounts.size()); ++i) touches(i);
}

EditStep::~EditStep() {
  if (run_.history) run_.history->commit(run_.state, std::move(label_));
}

}  // namespace ksd
