#include "coarse_clock.h"

#include <time.h>

namespace {
#if defined(CONSOLE_HAVE_CLOCK_MONOTONIC_COARSE)
// Linux's coarse clock, read without asking the hardware for the time.
constexpr clockid_t kClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t kClock = CLOCK_MONOTONIC;
#endif
}  // namespace

std::int64_t CoarseMonotonicNs() {
  timespec now;
  clock_gettime(kClock, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}
