#include "status.h"

#include <cerrno>

#include "system_error.h"

namespace {

// The code of each errno meaning that the codes name; 0 for any other.
int NamedCode(int error) {
  switch (error) {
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
      return 0;
  }
}

}  // namespace

int CodeOfErrno(int error) {
  if (error == 0) return status_code::kOk;
  ErrnoMeaning meaning = MeaningOfErrno(error);
  if (meaning.device >= 0) return status_code::kDeviceFailures + meaning.device;
  if (int code = NamedCode(meaning.nearest)) return code;
  return meaning.system != 0 ? static_cast<int>(meaning.system) : error;
}
