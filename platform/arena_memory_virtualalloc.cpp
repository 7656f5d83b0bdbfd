// Windows: pages reserved and committed at once by VirtualAlloc, zero when
// new. A region is given back only whole, from its base, so a block grows
// by a new region of the new size, its bytes copied in, and the region it
// had given back.
#include <windows.h>

#include <cstring>

#include "arena_memory.h"

namespace {
void* Map(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}
}  // namespace

void* MapArenaMemory(std::size_t bytes) { return Map(bytes); }

void* MapTableMemory(std::size_t bytes) { return Map(bytes); }

// The pages fault as they are met.
void MakeBlockResident(void*, std::size_t, std::size_t) {}

void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes) {
  void* grown = Map(new_bytes);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, block, bytes);
  ReleaseMemoryBlock(block, bytes);
  return grown;
}

void ReleaseMemoryBlock(void* block, std::size_t) {
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}
