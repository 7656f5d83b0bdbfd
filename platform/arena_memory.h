#pragma once

#include <cstddef>

/// The memory of the node arena: one block of whole pages, zero when new,
/// that grows keeping its bytes. Each answers nullptr when no memory is left
/// (a grown block's old one is then as it was).

/// A new block of bytes (a multiple of the page size).
void* MapArenaMemory(std::size_t bytes);

/// The block grown from bytes to new_bytes: the same bytes, maybe moved.
void* GrowArenaMemory(void* block, std::size_t bytes, std::size_t new_bytes);

/// Gives a block back.
void ReleaseArenaMemory(void* block, std::size_t bytes);
