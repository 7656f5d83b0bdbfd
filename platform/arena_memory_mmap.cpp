// Plain mmap, where there is no mremap (macOS, the BSDs): a block grows in
// place when the pages after it are free, and is copied into a new one
// only when they are not.
#include <sys/mman.h>

#include <cstring>

#include "arena_memory.h"

namespace {
// macOS and the BSDs spell it MAP_ANON too, some only so.
#if defined(MAP_ANONYMOUS)
constexpr int kAnonymous = MAP_ANONYMOUS;
#else
constexpr int kAnonymous = MAP_ANON;
#endif

void* Map(void* where, std::size_t bytes) {
  void* block = mmap(where, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | kAnonymous, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}
}  // namespace

void* MapArenaMemory(std::size_t bytes) { return Map(nullptr, bytes); }

void* MapTableMemory(std::size_t bytes) { return Map(nullptr, bytes); }

void MakeBlockResident(void*, std::size_t, std::size_t) {}

void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes) {
  // The pages just after the block, asked for as a hint: the system gives
  // them when they are free and other pages when not.
  char* end = static_cast<char*>(block) + bytes;
  void* more = Map(end, new_bytes - bytes);
  if (more == end) return block;
  if (more != nullptr) munmap(more, new_bytes - bytes);
  void* grown = Map(nullptr, new_bytes);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, block, bytes);
  munmap(block, bytes);
  return grown;
}
