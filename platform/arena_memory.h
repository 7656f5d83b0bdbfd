#pragma once

#include <cstddef>

/// The memory of the node arena and of the word index's table: blocks of
/// whole pages, zero when new. An arena block grows keeping its bytes; a
/// table block keeps its size and is written all over. Each answers
/// nullptr when no memory is left (a grown block's old one is then as it
/// was).

/// A new arena block of bytes (a multiple of the page size).
void* MapArenaMemory(std::size_t bytes);

/// The arena block grown from bytes to new_bytes: the same bytes, maybe moved.
void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes);

/// A new table block of bytes (a multiple of the page size).
void* MapTableMemory(std::size_t bytes);

/// Makes bytes of a block of either kind from offset from on (both
/// multiples of the page size) resident and writable before they are first
/// met, where the system can do that in one call; elsewhere the pages fault
/// as they are met.
void MakeBlockResident(void* block, std::size_t from, std::size_t bytes);

/// Gives a block of either kind back; nullptr, as no block is had yet, is
/// nothing to give.
void ReleaseMemoryBlock(void* block, std::size_t bytes);
