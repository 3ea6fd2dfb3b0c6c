#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

struct EntrySlot;

// The booking texts of one account's ledger, ordered by their capitals, so
// that the text field can offer the latest earlier text that begins with
// what is typed without walking the ledger at every key. Kept by the
// operations that put lines into the ledger or take them out.
//
// A file that is opened marks the index stale instead of building it: most
// accounts of a session never see their text field, and the index of a full
// file is larger than its ledger texts. A stale index notes only the texts
// added meanwhile; `rebuild` fills it from the ledger when the text field
// first asks (through `Account::bookingTexts`), the noted texts counting as
// the latest, in their order, as if the index had been kept all along.
class BookingTextIndex {
 public:
  // One more line with this text; it becomes the latest of its kind.
  void add(std::string_view text);
  // One line with this text fewer.
  void remove(std::string_view text);
  // Empty, as for an empty ledger.
  void clear();
  // The ledger was filled from elsewhere (a file, a journal): forget the
  // texts until the next `rebuild`.
  void markStale();
  bool stale() const { return stale_; }
  // The texts of these ledger lines, oldest first, then the noted ones.
  void rebuild(std::span<const EntrySlot> lines);
  // The latest text that begins with `typed`, ignoring case, and is longer
  // than it; empty when there is none. Only for an index that is not stale.
  std::string complete(std::string_view typed) const;
  size_t distinctTexts() const { return texts_.size(); }

 private:
  struct Text {
    std::string text;  // as it was entered
    int lines = 0;
    uint64_t latest = 0;  // the order in which texts were added
  };
  using Texts = std::map<std::string, Text, std::less<>>;  // by capitals
  // Ranks `at` as the latest text.
  void makeLatest(Texts::iterator at);

  Texts texts_;
  std::map<uint64_t, Texts::const_iterator, std::greater<>> byLatest_;  // the latest first
  uint64_t added_ = 0;
  bool stale_ = false;
  std::vector<std::string> addedWhileStale_;
};

}  // namespace ksd
