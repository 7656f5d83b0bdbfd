/*
 * Unmaps a block; bytes must be its current length, growth included.
 */
#include "arena_memory.h"

#include <sys/mman.h>

void ReleaseMemoryBlock(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, bytes);
}
