#include "app/launcher.hpp"
#include "platform/huge_page_heap.hpp"
#include "platform/terminal/terminal_backend.hpp"

namespace {

// Room for the tables of ten accounts and the bytes of the largest file,
// read and written: opening, checking or saving a file fills them at once.
constexpr size_t kTableHeapBytes = size_t{4} << 20;

}  // namespace

int main(int argc, char** argv) {
  ksd::placeHeapInHugePages(kTableHeapBytes);
  return ksd::launch(argc, argv, ksd::makeTerminalPlatformParts);
}
