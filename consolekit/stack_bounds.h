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

/// Whether the stack has grown to within a signal frame or two of its
/// limit, where the kernel may find no room to deliver a signal on it.
/// Safe in a signal handler.
bool StackNearItsLimit(const StackBounds& bounds);

/// Whether a SIGSEGV with this si_code and si_addr is the stack running
/// out. Only a fault the kernel raised can be (si_code above zero; a
/// process that sends one names any address it likes): one at an address
/// in the stack's reach, or the kernel's own fault that names none (a
/// signal it had no room to deliver) while the stack is near its limit.
/// Safe in a signal handler.
bool IsStackFault(const StackBounds& bounds, int si_code, std::uintptr_t address);
