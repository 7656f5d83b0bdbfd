#pragma once

#include "failure_place.h"

/// The console's own places, which either program may report: a stop
/// that no step of the program examines.
namespace console_locations {

inline constexpr std::uint16_t kSegment = 0x3000;

inline constexpr FailurePlace kTable[] = {
    {{kSegment, 0x00E0}, "the process stack, run out anywhere", failure_codes::kNoStack},
    {{kSegment, 0x00F0}, "memory, run out where nothing else caught it", failure_codes::kNoMemory},
};

/// A fault within the stack's reach (StackOverflowStop).
inline constexpr const FailurePlace& kStackOverflow = PlaceAt(kTable, {kSegment, 0x00E0});
/// A failed allocation that nothing caught (StopOnUncaughtException).
inline constexpr const FailurePlace& kUncaught = PlaceAt(kTable, {kSegment, 0x00F0});

}  // namespace console_locations
