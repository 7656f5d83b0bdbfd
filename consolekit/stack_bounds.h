#pragma once

#include <cstdint>

/// Where the main thread's stack lies and how far down it may grow, read
/// once at start, so that a fault handler can tell a fault that ran out of
/// stack from any other.
struct StackBounds {
  std::uintptr_t top = 0;    // the stack's upper end
  std::uintptr_t limit = 0;  // how far below the top it may grow; 0 when unknown or unbounded
};

/// Reads the stack's top from the system (stack_top.h) and its limit from
/// RLIMIT_STACK; a limit of 0 when either cannot be had.
StackBounds ReadStackBounds();

/// Whether a fault at address came from the stack running out: it lies in
/// the stack's reach or in the gap the kernel keeps below it. Safe in a
/// signal handler.
bool IsStackOverflow(const StackBounds& bounds, std::uintptr_t address);
