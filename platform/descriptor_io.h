#pragma once

#include <cstddef>
#include <cstdint>

/// One read or write on a descriptor, as POSIX's read, pread and write:
/// the bytes moved, 0 at the end, -1 with errno (for a failed read, where
/// the system numbers its own errors, an errno that stands for the
/// system's number: system_error.h). A count beyond what one call of the
/// system takes moves less, as a short read or write does. A read at an
/// offset may move the descriptor's own position.
long long ReadDescriptor(int fd, void* into, std::size_t size);
long long ReadAtOffset(int fd, void* into, std::size_t size, std::int64_t at);
long long WriteDescriptor(int fd, const void* bytes, std::size_t size);
