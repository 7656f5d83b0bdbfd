/*
 * Converts in two passes, the first only measuring, so that the string has its exact size before
 * being filled.
 */
#include <windows.h>

#include "wide_path.h"

std::wstring WidePath(std::string_view path) {
  // The conversion call refuses a length of 0.
  if (path.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
  return wide;
}
