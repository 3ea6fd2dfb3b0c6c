#include "model/booking_text_index.hpp"

#include "platform/cp437.hpp"

namespace ksd {

void BookingTextIndex::add(std::string_view text) {
  if (text.empty()) return;
  Text& t = texts_[cp437Upper(text)];
  if (t.lines == 0) t.text.assign(text);
  ++t.lines;
  t.latest = ++added_;
}

void BookingTextIndex::remove(std::string_view text) {
  if (text.empty()) return;
  auto found = texts_.find(cp437Upper(text));
  if (found == texts_.end()) return;
  if (--found->second.lines <= 0) texts_.erase(found);
}

void BookingTextIndex::clear() {
  texts_.clear();
  added_ = 0;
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
