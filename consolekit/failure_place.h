#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "status.h"

/// The places where a program examines a status, each with its own
/// location: every program keeps them in one table (its *_locations.h),
/// which its manual page lists, so that a report's location can be looked
/// up and no two places share one.

/// The place in a program where a status was examined, written as two
/// groups of four hexadecimal digits.
struct Location {
  std::uint16_t segment;
  std::uint16_t offset;
  friend constexpr bool operator==(const Location&, const Location&) = default;
};

/// The failure codes that one place can give: those listed, and with
/// other_errors any other error number of the system from a failed file
/// operation as well (the errno itself, unchanged).
struct FailureCodes {
  static constexpr std::size_t kMost = 6;
  int listed[kMost] = {};  // ascending; the unused ones 0
  bool other_errors = false;
};

/// The codes of the kinds of operation that the places stand for.
namespace failure_codes {
inline constexpr FailureCodes kOpen{
    {status_code::kFileNotFound, status_code::kPathNotFound, status_code::kNoHandle,
     status_code::kAccessDenied, status_code::kDeviceFailure},
    true};
inline constexpr FailureCodes kRead{{status_code::kDeviceFailure}, true};
inline constexpr FailureCodes kRecordRead{{status_code::kShortRead, status_code::kDeviceFailure},
                                          true};
inline constexpr FailureCodes kClose{{status_code::kDeviceFailure}, true};
inline constexpr FailureCodes kNoMemory{{status_code::kNoMemory}, false};
inline constexpr FailureCodes kNoStack{{status_code::kNoStack}, false};
}  // namespace failure_codes

/// One entry of a program's table: the location, the operation it stands
/// for in a user's words ("opening WORDS.DAT"), and the codes it can give.
struct FailurePlace {
  Location where;
  std::string_view operation;
  FailureCodes codes;
};

/// The entry of table at where. A program names the entries it uses with
/// it, so that every place it examines a status is in its table: a
/// location the table lacks does not compile.
template <std::size_t N>
consteval const FailurePlace& PlaceAt(const FailurePlace (&table)[N], Location where) {
  for (const FailurePlace& place : table) {
    if (place.where == where) return place;
  }
  throw "the table has no place at this location";
}
