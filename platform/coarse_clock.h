#pragma once

#include <cstdint>

/// A monotonic clock in nanoseconds that may be a few milliseconds coarse,
/// and is then cheaper to read: for the age of output that waits. 64 bits
/// wide on every system, whatever the width of long.
std::int64_t CoarseMonotonicNs();
