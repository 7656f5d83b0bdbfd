// Windows: the console's window, in cells, from its screen buffer's
// information; the buffer itself may be far taller than what shows.
#include <io.h>
#include <windows.h>

#include "window_size.h"

bool ReadWindowSize(int fd, unsigned& rows, unsigned& columns) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  auto console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return false;
  rows = static_cast<unsigned>(info.srWindow.Bottom - info.srWindow.Top + 1);
  columns = static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
  return true;
}
