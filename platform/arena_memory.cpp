#include <sys/mman.h>

#include "arena_memory.h"

void ReleaseArenaMemory(void* block, std::size_t bytes) { munmap(block, bytes); }
