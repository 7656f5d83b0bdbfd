#include <unistd.h>

#include <cstdint>

#include "descriptor_io.h"

// Offsets past 2 GiB reach pread whole: the build asks for the C library's
// large-file interface where off_t would otherwise be 32 bits.
static_assert(sizeof(off_t) >= sizeof(std::int64_t), "off_t holds every offset of a file");

long long ReadDescriptor(int fd, void* into, std::size_t size) { return read(fd, into, size); }

long long ReadAtOffset(int fd, void* into, std::size_t size, std::int64_t at) {
  return pread(fd, into, size, static_cast<off_t>(at));
}

long long WriteDescriptor(int fd, const void* bytes, std::size_t size) {
  return write(fd, bytes, size);
}
