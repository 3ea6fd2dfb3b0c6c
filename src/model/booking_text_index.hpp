#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ksd {

// The booking texts of one account's ledger, ordered by their capitals, so
// that the text field can offer the latest earlier text that begins with
// what is typed without walking the ledger at every key. Built when a file
// is opened and kept by the operations that put lines into the ledger or
// take them out.
class BookingTextIndex {
 public:
  // One more line with this text; it becomes the latest of its kind.
  void add(std::string_view text);
  // One line with this text fewer.
  void remove(std::string_view text);
  void clear();
  // The latest text that begins with `typed`, ignoring case, and is longer
  // than it; empty when there is none.
  std::string complete(std::string_view typed) const;
  size_t distinctTexts() const { return texts_.size(); }

 private:
  struct Text {
    std::string text;  // as it was entered
    int lines = 0;
    uint64_t latest = 0;  // the order in which texts were added
  };
  std::map<std::string, Text, std::less<>> texts_;  // by capitals
  uint64_t added_ = 0;
};

}  // namespace ksd
