/*
 * Keeps, for each text's capitals, one spelling, a line count and a rank, and answers a typed
 * prefix with the highest-ranked longer text. While the index is stale, `add` only queues texts
 * and `remove` does nothing. A rebuild counts the ledger lines first and then ranks the queued
 * texts above them.
 */
#include "model/booking_text_index.hpp"

#include "model/account.hpp"
#include "platform/cp437.hpp"

namespace ksd {

void BookingTextIndex::add(std::string_view text) {
  if (text.empty()) return;
  if (stale_) {
    addedWhileStale_.emplace_back(text);
    return;
  }
  Text& t = texts_[cp437Upper(text)];
  if (t.lines == 0) t.text.assign(text);
  ++t.lines;
  t.latest = ++added_;
}

void BookingTextIndex::remove(std::string_view text) {
  if (text.empty() || stale_) return;
  auto found = texts_.find(cp437Upper(text));
  if (found == texts_.end()) return;
  if (--found->second.lines <= 0) texts_.erase(found);
}

void BookingTextIndex::clear() {
  texts_.clear();
  added_ = 0;
  stale_ = false;
  addedWhileStale_.clear();
}

void BookingTextIndex::markStale() {
  clear();
  stale_ = true;
}

void BookingTextIndex::rebuild(std::span<const EntrySlot> lines) {
  // Taken out before `clear`, which would drop the noted texts. `clear` also ends the stale state;
  // otherwise `add` would queue the ledger lines instead of counting them.
  const std::vector<std::string> noted = std::move(addedWhileStale_);
  clear();
  for (const EntrySlot& line : lines) add(line.text);
  // The ledger holds these lines already; only their rank is still to come.
  for (const std::string& text : noted) {
    auto found = texts_.find(cp437Upper(text));
    if (found != texts_.end()) found->second.latest = ++added_;
  }
}

std::string BookingTextIndex::complete(std::string_view typed) const {
  const std::string prefix = cp437Upper(typed);
  const Text* best = nullptr;
  for (auto it = texts_.lower_bound(prefix);
       it != texts_.end() && std::string_view(it->first).starts_with(prefix); ++it) {
    if (it->first.size() > prefix.size() && (!best || it->second.latest > best->latest))
      best = &it->second;
  }
  return best ? best->text : std::string();
}

}  // namespace ksd
