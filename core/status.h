#pragma once

/// The statuses that operations leave: 0 for success, otherwise the failure
/// code with which the program stops. Plain code (the readers, the trees)
/// returns them; the console's CheckIo looks at them.
namespace io_status {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoHandle = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kShortRead = 100;
inline constexpr int kDeviceFailure = 162;  // a device that failed as a whole (EIO)
inline constexpr int kNoStack = 202;
inline constexpr int kNoMemory = 203;
}  // namespace io_status

/// Turns a Linux errno into a failure code: the codes above where the
/// error has one of their meanings, any other errno unchanged.
int StatusFromErrno(int error);

/// The status of a file operation that failed with error: StatusFromErrno,
/// with error kept as the cause of the latest failure, so that the line
/// that explains a failure can name it in the system's words. Every failed
/// system call of the readers goes through here.
int StatusOfFailedCall(int error);

/// The error that the latest StatusOfFailedCall kept; 0 before any, and
/// after a StatusOfFinding.
int LatestFailedCallError();

/// The status of a failure that a reader found in its file itself, where
/// no system call failed (a customer file that holds no record, or one
/// refused as read-only): status is its code, and what says it in a user's
/// words ("holds no record"); both are kept as the cause of the latest
/// failure, in place of an error.
int StatusOfFinding(int status, const char* what);

/// What the latest StatusOfFinding kept, when the latest failure was a
/// finding with status; nullptr otherwise.
const char* LatestFinding(int status);
