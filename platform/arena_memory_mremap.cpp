// mremap moves a block's pages without copying them and never holds two
// copies of the nodes at once.
#include <sys/mman.h>

#include "arena_memory.h"

namespace {
// Huge pages where the system offers them: a big tree takes fewer page
// faults as it fills, and its memory goes back at the end in a fraction
// of the time, which a Ctrl-Break at the end of a long list waits for.
void* WithHugePages(void* block, std::size_t bytes) {
  if (block == MAP_FAILED) return nullptr;
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}
}  // namespace

void* MapArenaMemory(std::size_t bytes) {
  return WithHugePages(
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), bytes);
}

void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes) {
  return WithHugePages(mremap(block, bytes, new_bytes, MREMAP_MAYMOVE), new_bytes);
}
