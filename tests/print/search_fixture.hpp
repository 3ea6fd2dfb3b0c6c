#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd::test {

// A headless run whose first account holds a small household ledger (today
// is 20.03.95, two decimal places):
//   1 02.01.95 Miete Haus   M     -800.00
//   2 05.01.95 Gehalt       G12  2500.00
//   3 10.01.95 Hausrat      h      -12.50
//   4 03.02.95 Kommentar    -        0
//   5 15.02.95 Zinsen       Z       10.00
//   6 20.02.95 Einkauf haus E 4#   -10.00
//   7 01.03.95 Strom        D12    -10.00
//   8 10.03.95 Rückzahlung  D 6     12.50
// The second account holds two bookings, the third none.
class SearchRun : public HeadlessRun {
 public:
  explicit SearchRun(const std::string& keys = "") : HeadlessRun(keys, 3) {
    state().lastAccountIndex = 2;
    state().currentFileName = "HAUS";
    state().account(0).name = "Haushalt";
    state().account(1).name = "Sparbuch";
    state().account(2).name = "Leer";
    setLines(0, {{"02.01.95", "Miete Haus", "M", -80000},
                 {"05.01.95", "Gehalt", "G12", 250000},
                 {"10.01.95", "Hausrat", "h", -1250},
                 {"03.02.95", "Kommentar", "-", 0},
                 {"15.02.95", "Zinsen", "Z", 1000},
                 {"20.02.95", "Einkauf haus", "E 4#", -1000},
                 {"01.03.95", "Strom", "D12", -1000},
                 {"10.03.95", cp("Rückzahlung"), "D 6", 1250}});
    setLines(1, {{"01.01.95", "Zinsen Haus", "Z", 500}, {"01.03.95", "Abhebung", "A", -2000}});
  }

  // Puts the lines into slots 51.. in the given order, dates as they are.
  void setLines(int account, const std::vector<EntrySlot>& lines) {
    Account& a = state().account(account);
    for (size_t i = 0; i < lines.size(); ++i) a.slot(kFirstLedgerSlot + i) = lines[i];
    a.lastSlot = lines.empty() ? 0 : kFirstLedgerSlot + static_cast<int>(lines.size()) - 1;
  }
};

}  // namespace ksd::test
