// Windows' C runtime: counts of an unsigned int, and no pread, which is a
// seek and a read here. The descriptor's own position moves with it, which
// no reader at offsets looks at.
#include <io.h>

#include <climits>
#include <cstdio>

#include "descriptor_io.h"

namespace {
unsigned Count(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<unsigned>(size); }
}  // namespace

long long ReadDescriptor(int fd, void* into, std::size_t size) {
  return _read(fd, into, Count(size));
}

long long ReadAtOffset(int fd, void* into, std::size_t size, std::int64_t at) {
  if (_lseeki64(fd, at, SEEK_SET) < 0) return -1;
  return _read(fd, into, Count(size));
}

long long WriteDescriptor(int fd, const void* bytes, std::size_t size) {
  return _write(fd, bytes, Count(size));
}
