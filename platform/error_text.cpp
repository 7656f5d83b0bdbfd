/*
 * Explains an error number, trying the system's words before the C library's.
 */
#include "error_text.h"

#include "system_error.h"

const char* ErrorText(int error, char* room, std::size_t size) {
  if (const char* words = SystemErrorWords(error, room, size)) return words;
  return LibraryErrorText(error, room, size);
}
