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

/// The error that the latest StatusOfFailedCall kept; 0 before any.
int LatestFailedCallError();
