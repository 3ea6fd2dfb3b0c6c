#include "store/journal_record.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ksd {
namespace {

// The checksum of a file read in pieces is the checksum of its bytes, for
// any cut into pieces (the hash works in stripes and blocks of its own).
TEST(ContentChecksum, PiecesGiveTheChecksumOfTheWhole) {
  std::mt19937 random(29);
  for (size_t size : {size_t{0}, size_t{1}, size_t{240}, size_t{1025}, size_t{300000}}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    ContentChecksum pieces;
    for (size_t at = 0; at < size;) {
      const size_t piece = std::min<size_t>(size - at, random() % 70000);
      pieces.add(std::string_view(bytes).substr(at, piece));
      at += piece;
    }
    EXPECT_EQ(pieces.value(), contentChecksum(bytes)) << size;
  }
}

}  // namespace
}  // namespace ksd
