/*
 * Maps several errnos onto one stop code where they mean the same to a user.
 */
#include "status.h"

#include <cerrno>

int CodeOfErrno(int error) {
  switch (error) {
    case 0:
      return status_code::kOk;
    case ENOENT:
      return status_code::kFileNotFound;
    case ENOTDIR:
      return status_code::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return status_code::kNoHandle;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a directory where the data file should be
      return status_code::kAccessDenied;
    case EIO:
      return status_code::kDeviceFailure;
    default:
      // So EMFILE (24 on Linux) becomes 4, while ENOSPC (28) stays 28.
      return error;
  }
}
