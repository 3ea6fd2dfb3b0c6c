/*
 * Finds where bookings stand now by indexing the ledgers of the accounts they name: each
 * combination of account, date, text, key and amount leads to a queue of its slots in ascending
 * order. Each booking then takes the front slot of its queue, so no slot is given out twice.
 */
#include "model/opening_bookings.hpp"

#include <deque>
#include <map>
#include <string>
#include <tuple>

namespace ksd {
namespace {

using LineKey = std::tuple<int, std::string, std::string, std::string, int64_t>;

LineKey keyOf(int account, const EntrySlot& e) {
  return {account, e.date, e.text, e.key, e.amount};
}

}  // namespace

std::vector<int> currentSlotsOf(const RunState& state, const std::vector<DueBooking>& bookings) {
  std::vector<bool> wanted(state.accounts.size(), false);
  for (const DueBooking& b : bookings)
    if (b.account >= 0 && b.account < static_cast<int>(wanted.size()))
      wanted[static_cast<size_t>(b.account)] = true;

  // One pass over the ledgers concerned, so that a long report stays cheap.
  std::map<LineKey, std::deque<int>> lines;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (!wanted[i]) continue;
    const Account& a = state.accounts[i];
    for (int s = kFirstLedgerSlot; s <= a.lastSlot; ++s)
      lines[keyOf(static_cast<int>(i), a.slot(s))].push_back(s);
  }

  std::vector<int> slots;
  slots.reserve(bookings.size());
  for (const DueBooking& b : bookings) {
    auto found = lines.find(keyOf(b.account, b.line));
    if (found == lines.end() || found->second.empty()) {
      // The 0 keeps the result parallel to bookings. Three equal bookings with two matching lines
      // left give two slots and a 0.
      slots.push_back(0);
      continue;
    }
    slots.push_back(found->second.front());
    found->second.pop_front();
  }
  return slots;
}

}  // namespace ksd
