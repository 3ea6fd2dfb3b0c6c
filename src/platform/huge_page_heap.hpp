#pragma once
#include <cstddef>

namespace ksd {

// Asks the system to back the next `bytes` of the C heap with huge pages.
// The first touch of a 4 KiB page costs a fraction of a microsecond on bare
// hardware and more than one on a virtual machine, and reading the largest
// account file touches some five hundred of them; one 2 MiB page takes the
// place of 512. Large blocks then come from the heap too, and what is freed
// stays in it for the next blocks: a file's bytes, the tables of a run that
// starts again and a save's buffer take pages that are already there
// instead of each mapping (and touching) fresh ones. Only an advice: where
// the system or the C library does not take it, only the speed differs.
// Call it before the large tables are built.
void placeHeapInHugePages(size_t bytes);

}  // namespace ksd
