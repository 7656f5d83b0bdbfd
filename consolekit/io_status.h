#pragma once

/// Statuses that operations leave for CheckIo: 0 for success, otherwise the
/// failure code that ends the process.
namespace io_status {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoHandle = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kShortRead = 100;
inline constexpr int kDeviceFailure = 162;  // the old "general failure" of a device
inline constexpr int kNoStack = 202;
inline constexpr int kNoMemory = 203;
}  // namespace io_status

/// Turns a Linux errno into the failure code the programs report: the old
/// platform's numbers where they have a meaning, any other errno unchanged.
int StatusFromErrno(int error);
