#include "stack_bounds.h"

#include <sys/resource.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// The kernel keeps a gap of this much below a stack's lowest page (its
// stack guard gap); a frame that overflows lands there or lower by its size.
constexpr std::uintptr_t kBelowTheLimit = 1 << 20;
}  // namespace

StackBounds ReadStackBounds() {
  StackBounds bounds;
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return bounds;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return bounds;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    std::uintptr_t start = 0, end = 0;
    if (std::strstr(line, "[stack]") != nullptr &&
        std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &start, &end) == 2) {
      bounds.top = end;
      bounds.limit = static_cast<std::uintptr_t>(stack.rlim_cur);
      break;
    }
  }
  std::fclose(maps);
  return bounds;
}

bool IsStackOverflow(const StackBounds& bounds, std::uintptr_t address) {
  if (bounds.limit == 0 || bounds.limit >= bounds.top) return false;
  std::uintptr_t reach = bounds.top - bounds.limit;
  std::uintptr_t lowest = reach > kBelowTheLimit ? reach - kBelowTheLimit : 0;
  return address >= lowest && address < bounds.top;
}
