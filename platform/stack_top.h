#pragma once

#include <cstdint>

/// The upper end of the main thread's stack (stacks grow down), or 0 when
/// the system does not tell it. Read at start, from the main thread.
std::uintptr_t MainStackTop();
