#include "status.h"

#include <cerrno>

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
