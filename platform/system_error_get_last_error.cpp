// Windows' error numbers (GetLastError) in errno: each one above the C
// runtime's errno, so that nothing takes it for one of those. Its meaning
// is that of the errno nearest it where the failure codes name it (a file
// or a path not found, no handle, access denied, a device's failure); any
// other keeps its own number, as the system gave it.
#include <windows.h>

#include <cerrno>

#include "system_error.h"
#include "system_error_text.h"

namespace {

// Above the C runtime's errno (its last, EWOULDBLOCK, is 140); Windows'
// error numbers are 16 bits.
constexpr int kSystemErrnoBase = 1 << 16;
constexpr unsigned long kSystemErrorMask = 0xFFFF;

// ERROR_WRITE_PROTECT to ERROR_GEN_FAILURE: a device's failures, in the
// order of the device's own numbers 0 to 12.
int DeviceFailure(unsigned long error) {
  return error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE
             ? static_cast<int>(error - ERROR_WRITE_PROTECT)
             : -1;
}

int NearestErrno(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
      return ENOTDIR;  // a folder on the way is missing
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return DeviceFailure(error) >= 0 ? EIO : 0;
  }
}

}  // namespace

int ErrnoOfSystemError(unsigned long error) {
  return kSystemErrnoBase + static_cast<int>(error & kSystemErrorMask);
}

ErrnoMeaning MeaningOfErrno(int error) {
  if (error < kSystemErrnoBase) return {error, 0, -1};
  auto system = static_cast<unsigned long>(error - kSystemErrnoBase);
  return {NearestErrno(system), system, DeviceFailure(system)};
}

const char* SystemErrorWords(int error, char* room, std::size_t size) {
  ErrnoMeaning meaning = MeaningOfErrno(error);
  if (meaning.system == 0 || size == 0) return nullptr;
  SystemErrorTextInto(meaning.system, room, size);
  return room;
}
