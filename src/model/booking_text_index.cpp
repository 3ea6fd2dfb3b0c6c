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
  const auto at = texts_.try_emplace(cp437Upper(text)).first;
  if (at->second.lines == 0) at->second.text.assign(text);
  ++at->second.lines;
  makeLatest(at);
}

void BookingTextIndex::makeLatest(Texts::iterator at) {
  if (at->second.latest != 0) byLatest_.erase(at->second.latest);
  at->second.latest = ++added_;
  byLatest_.emplace(at->second.latest, at);
}

void BookingTextIndex::remove(std::string_view text) {
  if (text.empty() || stale_) return;
  auto found = texts_.find(cp437Upper(text));
  if (found == texts_.end()) return;
  if (--found->second.lines > 0) return;
  byLatest_.erase(found->second.latest);
  texts_.erase(found);
}

void BookingTextIndex::clear() {
  texts_.clear();
  byLatest_.clear();
  added_ = 0;
  stale_ = false;
  addedWhileStale_.clear();
}

void BookingTextIndex::markStale() {
  clear();
  stale_ = true;
}

void BookingTextIndex::rebuild(std::span<const EntrySlot> lines) {
  const std::vector<std::string> noted = std::move(addedWhileStale_);
  clear();
  for (const EntrySlot& line : lines) add(line.text);
  // The ledger holds these lines already; only their rank is still to come.
  for (const std::string& text : noted) {
    auto found = texts_.find(cp437Upper(text));
    if (found != texts_.end()) makeLatest(found);
  }
}

std::string BookingTextIndex::complete(std::string_view typed) const {
  const std::string prefix = cp437Upper(typed);
  const auto offers = [&](const std::string& capitals) {
    return capitals.size() > prefix.size() && std::string_view(capitals).starts_with(prefix);
  };
  // Two walks in step: the texts of the prefix, keeping the latest, and all
  // texts from the latest on, up to the first of the prefix. Whichever ends
  // first has the answer, so many texts of one prefix cost no more than a
  // few recent ones of another.
  const Text* best = nullptr;
  auto recent = byLatest_.begin();
  for (auto it = texts_.lower_bound(prefix);; ++it) {
    if (it == texts_.end() || !std::string_view(it->first).starts_with(prefix)) break;
    if (offers(it->first) && (!best || it->second.latest > best->latest)) best = &it->second;
    if (recent == byLatest_.end()) continue;
    if (offers(recent->second->first)) return recent->second->second.text;
    ++recent;
  }
  return best ? best->text : std::string();
}

}  // namespace ksd
