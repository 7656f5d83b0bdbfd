#include <windows.h>

#include "system_error_text.h"

std::string SystemErrorText(unsigned long error) {
  char text[256];
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              error, 0, text, sizeof text, nullptr);
  while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r' || text[size - 1] == '.'))
    --size;
  if (size == 0) return "error " + std::to_string(error);
  return std::string(text, size);
}
