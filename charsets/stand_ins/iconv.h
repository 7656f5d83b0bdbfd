#pragma once

// iconv where the C library has none: no converter opens, for any pair of
// sets, so whoever asks takes its own way without one.
#include <cerrno>
#include <cstddef>

using iconv_t = void*;

inline iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
inline std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
  errno = EBADF;
  return static_cast<std::size_t>(-1);
}
inline int iconv_close(iconv_t) { return 0; }
