/*
 * Looks the number up in the system's message table and trims the answer in a stack buffer; the
 * string form wraps the other.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "system_error_text.h"

std::size_t SystemErrorTextInto(unsigned long error, char* room, std::size_t size) {
  if (size == 0) return 0;
  // FormatMessage refuses a room too small rather than cut the words.
  char text[512];
  // Inserts such as %1 stay as they are, since no arguments are passed for them.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  // A text of nothing but these characters shrinks to 0 and gets the number instead.
  while (length > 0 &&
         (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
    --length;
  if (length == 0) {
    int made = std::snprintf(text, sizeof text, "error %lu", error);
    length = made < 0 ? 0 : static_cast<DWORD>(made);
  }
  // One byte is the NUL's: a room of 8 keeps "error 1" of "error 1234".
  std::size_t kept = std::min<std::size_t>(length, size - 1);
  std::memcpy(room, text, kept);
  room[kept] = '\0';
  return kept;
}

std::string SystemErrorText(unsigned long error) {
  char text[512];
  std::size_t length = SystemErrorTextInto(error, text, sizeof text);
  return std::string(text, length);
}
