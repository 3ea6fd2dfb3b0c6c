#pragma once
#include <string>

#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "platform/headless/recording_display.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd::test {

// A small account file on 20.03.95, two decimals:
//   0 GIRO KONTO, carry-forward 1500.00 (31.12.93), keys G = Gehalt, M = Miete
//     51 15.11.94 Gehalt        G   3000.00
//     52 01.12.94 Miete         M   -650.00
//     53 02.01.95 Gehalt        G   3200.00
//     54 05.01.95 Notiz         -      0.00  (a comment)
//     55 01.03.95 Miete         M   -650.00
//     56 10.03.95 #Umbuchung 2  -   -500.00  (transfer to SPARBUCH)
//     57 31.03.95 Strom         -   -120.50  (after the working date)
//   1 SPARBUCH
//     51 10.03.95 #Umbuchung 1  -    500.00
//     52 20.03.95 Zinsen        Z     12.34
//   2 KASSE, no bookings
class SumFixture : public HeadlessRun {
 public:
  explicit SumFixture(const std::string& keys = "") : HeadlessRun(keys, 3, "20.03.95") {
    state().lastAccountIndex = 2;
    state().currentFileName = "HAUS";
    Account& giro = state().account(0);
    giro.name = "GIRO KONTO";
    giro.keyTexts['G' - 'A'] = "Gehalt ";
    giro.keyTexts['M' - 'A'] = "Miete ";
    giro.carryForward() = {"31.12.93", cp("--- Ü B E R T R A G ---"), "", 150000};
    book(0, "15.11.94", "Gehalt", "G", 300000);
    book(0, "01.12.94", "Miete", "M", -65000);
    book(0, "02.01.95", "Gehalt", "G", 320000);
    book(0, "05.01.95", "Notiz", "-", 0);
    book(0, "01.03.95", "Miete", "M", -65000);
    book(0, "10.03.95", "#Umbuchung 2", "-", -50000);
    book(0, "31.03.95", "Strom", "-", -12050);
    state().account(1).name = "SPARBUCH";
    book(1, "10.03.95", "#Umbuchung 1", "-", 50000);
    book(1, "20.03.95", "Zinsen", "Z", 1234);
    state().account(2).name = "KASSE";
  }

  // Appends a booking after the last one, whatever its date.
  void book(int account, const std::string& date, const std::string& text, const std::string& key,
            int64_t amount) {
    Account& a = state().account(account);
    a.lastSlot = a.lastSlot == 0 ? kFirstLedgerSlot : a.lastSlot + 1;
    a.lastLine() = {date, text, key, amount};
  }
};

}  // namespace ksd::test
