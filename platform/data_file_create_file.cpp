// Windows' own calls: the file is opened by CreateFileW, so that a failure
// is the system's own error number (a missing folder is
// ERROR_PATH_NOT_FOUND, not the C runtime's ENOENT), and handed to the C
// runtime's descriptor table, which holds the handle for the rest of the
// program: the descriptor reads through ReadFile on that handle
// (descriptor_io_read_file.cpp) and its close is the handle's CloseHandle.
// Not inherited by a program started; shared for reading and writing with
// others, as a file opened by name is. A console is no file to open by
// name.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "data_file.h"
#include "system_error.h"
#include "wide_path.h"

int OpenDataFile(const char* path, bool for_writing) {
  DWORD access = GENERIC_READ | (for_writing ? GENERIC_WRITE : 0);
  HANDLE handle = CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfSystemError(GetLastError());
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    int error = errno;  // EMFILE: the C runtime's table is full
    CloseHandle(handle);
    errno = error;
  }
  return fd;
}

bool MayReadFile(const char* path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A read that would wait for a writer is a pipe's, which the programs are
// never given by name here: every read is taken to end by itself.
bool DataReadyNow(int) { return true; }
