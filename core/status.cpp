#include "status.h"

#include <cerrno>

namespace {
// Each program is one thread, and only a stop reads it.
int g_latest_failed_call_error = 0;
}  // namespace

int StatusFromErrno(int error) {
  switch (error) {
    case 0:
      return io_status::kOk;
    case ENOENT:
      return io_status::kFileNotFound;
    case ENOTDIR:
      return io_status::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return io_status::kNoHandle;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a directory where the data file should be
      return io_status::kAccessDenied;
    case EIO:
      return io_status::kDeviceFailure;
    default:
      return error;
  }
}

int StatusOfFailedCall(int error) {
  g_latest_failed_call_error = error;
  return StatusFromErrno(error);
}

int LatestFailedCallError() { return g_latest_failed_call_error; }
