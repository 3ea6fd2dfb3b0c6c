#pragma once
#include <string>

#include "model/ledger_events.hpp"
#include "ui/run.hpp"

namespace ksd {

// What the ledger screens show while the model books, folds or refuses.
class ScreenLedgerEvents : public LedgerEvents {
 public:
  explicit ScreenLedgerEvents(Run& run) : run_(run) {}
  void beforeFold(int account) override;
  void accountFull(int account) override;
  void bookingDueDate(const std::string& date) override;

 private:
  Run& run_;
};

}  // namespace ksd
