// Windows' own calls for reads: ReadFile on the handle the descriptor
// holds, a positioned one with its 64-bit offset in an OVERLAPPED, so that
// a failure is the system's own error number. The end of a file is no
// failure: a read past it gives nothing (ERROR_HANDLE_EOF), as does a pipe
// whose writer has gone (ERROR_BROKEN_PIPE). A positioned read moves the
// handle's own position too, which no reader at offsets looks at. Writes
// go through the C runtime's _write, whose errno its callers explain: they
// are of the standard streams and of custdat's files, never of a data file.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "descriptor_io.h"
#include "system_error.h"

namespace {

// One call of the system moves at most a DWORD's count; the C runtime's
// at most an int's.
DWORD Count(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<DWORD>(size); }

long long Read(int fd, void* into, std::size_t size, OVERLAPPED* at) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return -1;  // EBADF, from the C runtime
  DWORD got = 0;
  if (ReadFile(handle, into, Count(size), &got, at)) return got;
  DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
  errno = ErrnoOfSystemError(error);
  return -1;
}

}  // namespace

long long ReadDescriptor(int fd, void* into, std::size_t size) {
  return Read(fd, into, size, nullptr);
}

long long ReadAtOffset(int fd, void* into, std::size_t size, std::int64_t at) {
  OVERLAPPED place{};
  auto offset = static_cast<std::uint64_t>(at);
  place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return Read(fd, into, size, &place);
}

long long WriteDescriptor(int fd, const void* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(Count(size)));
}
