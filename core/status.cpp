#include "status.h"

#include <cerrno>

namespace {
// Each program is one thread, and only a stop reads it.
int g_latest_failed_call_error = 0;
int g_latest_finding_status = 0;
const char* g_latest_finding = nullptr;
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
  g_latest_finding = nullptr;
  return StatusFromErrno(error);
}

int StatusOfFinding(int status, const char* what) {
  g_latest_failed_call_error = 0;
  g_latest_finding_status = status;
  g_latest_finding = what;
  return status;
}

const char* LatestFinding(int status) {
  return status == g_latest_finding_status ? g_latest_finding : nullptr;
}

int LatestFailedCallError() { return g_latest_failed_call_error; }
