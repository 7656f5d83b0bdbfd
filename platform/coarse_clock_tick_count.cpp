// Windows: the tick count, in milliseconds since the system started, read
// without asking the hardware; coarse by a timer tick, as the part allows.
#include <windows.h>

#include <cstdint>

#include "coarse_clock.h"

std::int64_t CoarseMonotonicNs() { return static_cast<std::int64_t>(GetTickCount64()) * 1'000'000; }
