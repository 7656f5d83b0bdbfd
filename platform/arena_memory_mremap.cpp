// mremap moves a block's pages without copying them and never holds two
// copies of the nodes at once.
#include <sys/mman.h>

#include "arena_memory.h"

namespace {
// Huge pages where the system offers them: fewer page faults as a block
// fills, fewer misses of the address translation when it is read all
// over, and the memory goes back at the end in a fraction of the time,
// which a Ctrl-Break at the end of a long list waits for. A huge page is
// resident whole from its first write. A table is written all over, so
// that costs it nothing; but an arena's last huge page holds up to 2 MiB
// that no node uses, so an arena asks for them only from this size on,
// where that is a thirty-second part at most, and a smaller tree holds
// only the pages its nodes fill.
constexpr std::size_t kHugeArenaBytes = std::size_t{64} << 20;

void* InPages(void* block, std::size_t bytes, std::size_t huge_from) {
  if (block == MAP_FAILED) return nullptr;
  if (bytes >= huge_from) madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void* NewBlock(std::size_t bytes) {
  return mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}
}  // namespace

void* MapArenaMemory(std::size_t bytes) { return InPages(NewBlock(bytes), bytes, kHugeArenaBytes); }

void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes) {
  return InPages(mremap(block, bytes, new_bytes, MREMAP_MAYMOVE), new_bytes, kHugeArenaBytes);
}

void* MapTableMemory(std::size_t bytes) { return InPages(NewBlock(bytes), bytes, 0); }

void MakeBlockResident([[maybe_unused]] void* block, [[maybe_unused]] std::size_t from,
                       [[maybe_unused]] std::size_t bytes) {
#ifdef CONSOLE_HAVE_MADV_POPULATE_WRITE
  // A table page is first met by a probe's read, which maps the shared
  // zero page, and then faulted again by the write that fills a slot: made
  // resident and writable in one call instead. A kernel without it
  // refuses, and the pages fault as they are met.
  madvise(static_cast<char*>(block) + from, bytes, MADV_POPULATE_WRITE);
#endif
}
