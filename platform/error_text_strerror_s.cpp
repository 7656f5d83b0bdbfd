// strerror_s into the caller's room, where the C library has it and not
// strerror_r (Windows' C runtime): the same text, by another name.
#include <string.h>

#include "error_text.h"

const char* LibraryErrorText(int error, char* room, std::size_t size) {
  if (size == 0 || strerror_s(room, size, error) != 0) return nullptr;
  return room;
}
