#include "platform/huge_page_heap.hpp"

#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define KSD_HUGE_PAGE_HEAP 1
#endif

namespace ksd {

#ifdef KSD_HUGE_PAGE_HEAP

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr uintptr_t kPage = 4096;
// Blocks up to this size come from the heap, larger ones are mapped apart.
constexpr int kLargestHeapBlock = 16 << 20;
// A block of n bytes takes n plus one size word of the heap, in steps of 16.
constexpr uintptr_t kSizeWord = sizeof(size_t);

uintptr_t alignUp(uintptr_t p, uintptr_t to) {
  return (p + to - 1) & ~(to - 1);
}

bool keepsLargeBlocksInHeap() {
  return mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 0 &&
         mallopt(M_TRIM_THRESHOLD, 4 * kLargestHeapBlock) != 0;
}

}  // namespace

// The C heap hands out its top chunk from the low end. A filler block that
// is never used (nor touched, so it costs no memory) moves the start of the
// top chunk to just below a huge-page boundary; one large block allocated
// and freed again then extends the heap beyond that boundary, so that the
// advice can be given before any byte there has been touched. The heap keeps
// what it grew (trim threshold), and large blocks come from it too (mmap
// threshold), so the tables and the file's bytes all land in that range.
void placeHeapInHugePages(size_t bytes) {
  if (bytes == 0 || bytes > size_t{kLargestHeapBlock}) return;
  if (!keepsLargeBlocksInHeap()) return;
  void* const heapEnd = sbrk(0);
  if (heapEnd == reinterpret_cast<void*>(-1)) return;
  const auto end = reinterpret_cast<uintptr_t>(heapEnd);
  const uintptr_t top = end - mallinfo2().keepcost;
  // The top chunk's own header stays below the boundary, in a page the heap
  // has touched anyway.
  const uintptr_t boundary = alignUp(top + kPage, kHugePage);
  const uintptr_t newTop = boundary - 64;
  if (!malloc(newTop - top - kSizeWord)) return;
  const uintptr_t range = alignUp(bytes, kHugePage);
  // volatile: a block freed unused would otherwise never be allocated.
  void* volatile block = malloc(range + kPage);
  free(block);
  if (reinterpret_cast<uintptr_t>(sbrk(0)) < boundary + range) return;
  madvise(reinterpret_cast<void*>(boundary), range, MADV_HUGEPAGE);
}

#else

void placeHeapInHugePages(size_t) {}

#endif

}  // namespace ksd
