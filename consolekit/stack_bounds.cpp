#include "stack_bounds.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <csignal>

#include "stack_top.h"

namespace {
// The kernel's stack guard gap: it keeps this much unmapped below a stack's
// lowest page, so that a frame that overflows lands there, or lower by its
// size, rather than in another mapping.
constexpr std::uintptr_t kStackGuardGap = 1 << 20;
// Room for the largest signal frames (the processor's whole state) and
// then some: a stack grown to less than this from its limit may have
// had no room for one.
constexpr std::uintptr_t kFrameRoom = 128 << 10;
// A multiple of every page size, so that an address rounded down to it
// starts a page.
constexpr std::uintptr_t kPageMultiple = 64 << 10;
}  // namespace

StackBounds ReadStackBounds() {
  StackBounds bounds;
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return bounds;
  bounds.top = MainStackTop();
  if (bounds.top != 0) bounds.limit = static_cast<std::uintptr_t>(stack.rlim_cur);
  return bounds;
}

bool IsStackOverflow(const StackBounds& bounds, std::uintptr_t address) {
  if (bounds.limit == 0 || bounds.limit >= bounds.top) return false;
  std::uintptr_t reach = bounds.top - bounds.limit;
  std::uintptr_t lowest = reach > kStackGuardGap ? reach - kStackGuardGap : 0;
  return address >= lowest && address < bounds.top;
}

bool StackNearItsLimit(const StackBounds& bounds) {
  if (bounds.limit == 0 || bounds.limit >= bounds.top) return false;
  if (bounds.limit <= kFrameRoom) return true;
  // The stack's mapping grows down as it is used: near the limit, the page
  // just above that room is mapped. msync looks up the mapping alone and
  // touches no page (MS_ASYNC), so the stack does not grow for the look.
  std::uintptr_t probe = (bounds.top - bounds.limit + kFrameRoom) & ~(kPageMultiple - 1);
  return msync(reinterpret_cast<void*>(probe), 1, MS_ASYNC) == 0;
}

bool IsStackFault(const StackBounds& bounds, int si_code, std::uintptr_t address) {
  if (si_code <= 0) return false;
  if (si_code == SEGV_MAPERR || si_code == SEGV_ACCERR) return IsStackOverflow(bounds, address);
  return StackNearItsLimit(bounds);
}
