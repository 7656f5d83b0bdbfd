#pragma once

#include "failure_place.h"

/// Every place in wordfreq that examines a status: its location in the
/// failure report, what it stands for, and the codes it can give. The
/// manual page lists this table.
namespace wordfreq_locations {

inline constexpr std::uint16_t kSegment = 0x1000;

inline constexpr FailurePlace kTable[] = {
    {{kSegment, 0x0010}, "opening WORDS.DAT", failure_codes::kOpen},
    {{kSegment, 0x0020}, "reading the first line of WORDS.DAT", failure_codes::kRead},
    {{kSegment, 0x0028}, "the first word's node", failure_codes::kNoMemory},
    {{kSegment, 0x0030}, "looking for the end of WORDS.DAT", failure_codes::kRead},
    {{kSegment, 0x0038}, "reading a line of WORDS.DAT", failure_codes::kRead},
    {{kSegment, 0x0040}, "a new word's node", failure_codes::kNoMemory},
    {{kSegment, 0x0048}, "closing WORDS.DAT", failure_codes::kClose},
    {{kSegment, 0x00F0},
     "memory for anything else: a buffer, the console's own",
     failure_codes::kNoMemory},
};

inline constexpr const FailurePlace& kOpen = PlaceAt(kTable, {kSegment, 0x0010});
inline constexpr const FailurePlace& kFirstRead = PlaceAt(kTable, {kSegment, 0x0020});
inline constexpr const FailurePlace& kFirstNode = PlaceAt(kTable, {kSegment, 0x0028});
inline constexpr const FailurePlace& kEndTest = PlaceAt(kTable, {kSegment, 0x0030});
inline constexpr const FailurePlace& kRead = PlaceAt(kTable, {kSegment, 0x0038});
inline constexpr const FailurePlace& kNewNode = PlaceAt(kTable, {kSegment, 0x0040});
inline constexpr const FailurePlace& kClose = PlaceAt(kTable, {kSegment, 0x0048});
/// A failed allocation caught at the program's top.
inline constexpr const FailurePlace& kNoMemory = PlaceAt(kTable, {kSegment, 0x00F0});

}  // namespace wordfreq_locations
