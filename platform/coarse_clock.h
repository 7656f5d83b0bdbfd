#pragma once

/// A monotonic clock in nanoseconds that may be a few milliseconds coarse,
/// and is then cheaper to read: for the age of output that waits.
long CoarseMonotonicNs();
