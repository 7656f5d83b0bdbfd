#include "stack_bounds.h"

#include <sys/resource.h>

#include "stack_top.h"

namespace {
// The kernel keeps a gap of this much below a stack's lowest page (its
// stack guard gap); a frame that overflows lands there or lower by its size.
constexpr std::uintptr_t kBelowTheLimit = 1 << 20;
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
  std::uintptr_t lowest = reach > kBelowTheLimit ? reach - kBelowTheLimit : 0;
  return address >= lowest && address < bounds.top;
}
