#pragma once

#include "failure_place.h"

/// Every place in custindex that examines a status: its location in the
/// failure report, what it stands for, and the codes it can give. The
/// manual page lists this table.
namespace custindex_locations {

inline constexpr std::uint16_t kSegment = 0x2000;

inline constexpr FailurePlace kTable[] = {
    {{kSegment, 0x0010}, "opening CUST.DAT", failure_codes::kOpen},
    {{kSegment, 0x0020}, "reading the first record of CUST.DAT", failure_codes::kRecordRead},
    {{kSegment, 0x0028}, "the first account's node", failure_codes::kNoMemory},
    {{kSegment, 0x0038}, "reading a record of CUST.DAT", failure_codes::kRecordRead},
    {{kSegment, 0x0040}, "a new account's node", failure_codes::kNoMemory},
    {{kSegment, 0x0068}, "reading a customer's name for the listing", failure_codes::kRecordRead},
    {{kSegment, 0x0080}, "closing CUST.DAT", failure_codes::kClose},
    {{kSegment, 0x00F0},
     "memory for anything else: a buffer, the console's own",
     failure_codes::kNoMemory},
};

inline constexpr const FailurePlace& kOpen = PlaceAt(kTable, {kSegment, 0x0010});
inline constexpr const FailurePlace& kFirstRead = PlaceAt(kTable, {kSegment, 0x0020});
inline constexpr const FailurePlace& kFirstNode = PlaceAt(kTable, {kSegment, 0x0028});
inline constexpr const FailurePlace& kRead = PlaceAt(kTable, {kSegment, 0x0038});
inline constexpr const FailurePlace& kNewNode = PlaceAt(kTable, {kSegment, 0x0040});
inline constexpr const FailurePlace& kNameRead = PlaceAt(kTable, {kSegment, 0x0068});
inline constexpr const FailurePlace& kClose = PlaceAt(kTable, {kSegment, 0x0080});
/// A failed allocation caught at the program's top.
inline constexpr const FailurePlace& kNoMemory = PlaceAt(kTable, {kSegment, 0x00F0});

}  // namespace custindex_locations
