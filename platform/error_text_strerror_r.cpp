// strerror_r into the caller's room, where there is no strerrordesc_np
// (musl, macOS, the BSDs). POSIX's strerror_r, not GNU's: GNU's answers a
// text where POSIX's answers a status. POSIX's is asked for by name, as a
// strict C++ mode shows musl's headers nothing beyond ISO C.
#undef _GNU_SOURCE
#define _POSIX_C_SOURCE 200809L
#include <string.h>

#include "error_text.h"

const char* LibraryErrorText(int error, char* room, std::size_t size) {
  if (size == 0 || strerror_r(error, room, size) != 0) return nullptr;
  return room;
}
