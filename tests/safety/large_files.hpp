#pragma once
#include <string>

#include "model/run_state.hpp"
#include "store/account_file_format.hpp"
#include "store/account_file_writer.hpp"
#include "store/password_coding.hpp"
#include "testkit/model/run_states.hpp"

namespace ksd::test {

inline constexpr const char* kSafetyPassword = "GEHEIM";

inline std::string twoDigitText(int n) {
  return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

// The largest tables a run with this account count holds: every account full
// to slotLimit - 2, the most a file may hold, 49 standing orders in the
// first, all key texts set. `variant` changes every amount, so that an old
// and a new version differ everywhere.
inline RunState largestState(int accounts, int variant = 0) {
  RunState s = emptyState(accounts);
  s.lastAccessDate = "19.03.95";
  s.lastAccountIndex = accounts - 1;
  for (int i = 0; i < accounts; ++i) {
    Account& a = s.account(i);
    a.name = "Konto " + std::to_string(i + 1);
    a.lastSlot = s.slotLimit - 2;
    a.standingCount = i == 0 ? kMaxStanding : 0;
    for (int j = 1; j <= a.standingCount; ++j)
      a.slot(j) = {"01.04.95", "Dauerauftrag " + std::to_string(j), "D12", -1000 - j - variant};
    a.carryForward() = {"31.12.89", std::string(kto::kCarryForwardText), "", 123456 + variant};
    for (int j = kFirstLedgerSlot; j <= a.lastSlot; ++j) {
      const int n = j - kFirstLedgerSlot;
      a.slot(j) = {twoDigitText(1 + n % 28) + "." + twoDigitText(1 + n / 28 % 12) + "." +
                       twoDigitText(80 + n / 336 % 20),
                   "Buchung " + std::to_string(n), n % 5 ? "L" : "A12",
                   (n % 3 ? -1 : 1) * (999 + n + variant)};
    }
    for (int k = 0; k < kKeyLetters; ++k)
      a.keyTexts[static_cast<size_t>(k)] = "Taste " + std::string(1, char('A' + k));
  }
  return s;
}

inline CodingKey safetyKey(const std::string& keyDate = "19.03.95") {
  return buildCodingKey(kSafetyPassword, kTestCodingText, keyDate).value();
}

// Where two tables differ in what a file holds ("" when they do not).
inline std::string firstDifference(const RunState& a, const RunState& b) {
  if (a.lastAccountIndex != b.lastAccountIndex) return "lastAccountIndex";
  if (a.amountScale != b.amountScale) return "amountScale";
  for (int i = 0; i <= a.lastAccountIndex; ++i) {
    const Account& x = a.account(i);
    const Account& y = b.account(i);
    const std::string at = "account " + std::to_string(i) + " ";
    if (x.name != y.name) return at + "name";
    if (x.lastSlot != y.lastSlot) return at + "lastSlot";
    if (x.standingCount != y.standingCount) return at + "standingCount";
    if (x.keyTexts != y.keyTexts) return at + "keyTexts";
    for (int j = 1; j <= std::max(x.lastSlot, kCarryForwardSlot); ++j) {
      if (j > x.standingCount && j < kCarryForwardSlot) continue;
      const EntrySlot& e = x.slot(j);
      const EntrySlot& f = y.slot(j);
      if (e.date != f.date || e.text != f.text || e.key != f.key || e.amount != f.amount)
        return at + "slot " + std::to_string(j) + ": " + e.date + "|" + e.text + "|" + e.key + "|" +
               std::to_string(e.amount) + " vs " + f.date + "|" + f.text + "|" + f.key + "|" +
               std::to_string(f.amount);
    }
  }
  return "";
}

// The file bytes of the tables, plain or coded with safetyKey().
inline std::string fileBytes(const RunState& s, bool coded) {
  const CodingKey key = safetyKey(s.lastAccessDate);
  return formatAccountFile(s, s.lastAccessDate, coded ? &key : nullptr).bytes();
}

}  // namespace ksd::test
