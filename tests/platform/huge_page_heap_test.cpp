#include "platform/huge_page_heap.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ksd {
namespace {

// The VmFlags of the mapping that holds `p`, from /proc/self/smaps.
std::string flagsOfMappingAt(const void* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') inside = from <= at && at < to;
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

// A block freed unused is easily optimised away, and a heap whose top starts
// elsewhere would put the tables outside the advised range: either would
// quietly lose the huge pages, so the test asks where a table really lands.
TEST(HugePageHeap, TablesBuiltAfterwardsLieInTheAdvisedRange) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator is not the C heap";
#endif
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
    GTEST_SKIP() << "this system has no transparent huge pages";
  placeHeapInHugePages(size_t{4} << 20);
  std::vector<char> table(size_t{3} << 20, 'x');
  // "hg": advised for huge pages. The block starts just below the boundary.
  EXPECT_NE(flagsOfMappingAt(table.data() + (1 << 20)).find(" hg"), std::string::npos);
  EXPECT_NE(flagsOfMappingAt(table.data() + table.size() - 1).find(" hg"), std::string::npos);
}

}  // namespace
}  // namespace ksd
