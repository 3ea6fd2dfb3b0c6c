#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/account.hpp"
#include "model/date.hpp"
#include "testkit/model/bookings.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd::test {

// A headless run with named accounts, for the ledger screens and dialogs.
class LedgerRun : public HeadlessRun {
 public:
  explicit LedgerRun(int accounts = 3, const std::string& today = "20.03.95")
      : HeadlessRun("", accounts, today) {
    state().lastAccountIndex = accounts - 1;
    state().currentFileName = "HAUS";
    for (int i = 0; i < accounts; ++i) state().account(i).name = "Konto " + std::to_string(i + 1);
  }

  Account& account(int i) { return state().account(i); }

  // Books a line as the entry dialog would, by date.
  void book(int account, const std::string& date, int64_t amount, const std::string& text = "",
            const std::string& key = "-") {
    test::book(state(), account, EntrySlot{date, text, key, amount});
  }

  // n bookings of 1.00, 2.00, ... dated 01.01.95 onward, one a day (28 a month).
  void bookSeries(int account, int n) {
    for (int i = 1; i <= n; ++i) {
      book(account, dateText((i - 1) % 28 + 1, (i - 1) / 28 + 1, 95), 100 * i,
           "Zeile " + std::to_string(i));
    }
  }

  void addStanding(int account, const EntrySlot& e) { test::addStanding(state(), account, e); }

  const EntrySlot& line(int account, int number) { return state().account(account).line(number); }
  int lineCount(int account) { return state().account(account).lineCount(); }

  // Runs f with the given keys until it returns or the keys run out.
  template <class F>
  void play(const std::string& keys, F&& f) {
    setKeys(keys);
    runUntilKeysEnd(std::forward<F>(f));
  }
};

// Hundredths as the ten-position amount mask shows them, worked out here
// independently of the program's formatting.
inline std::string money(int64_t cents) {
  const int64_t m = std::llabs(cents);
  std::string fraction = std::to_string(m % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  std::string text = (cents < 0 ? "-" : "") + std::to_string(m / 100) + "." + fraction;
  if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  return text;
}

}  // namespace ksd::test
