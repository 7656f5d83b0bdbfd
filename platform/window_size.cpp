/*
 * Asks the terminal driver through one ioctl, leaving rows and columns untouched on failure.
 */
#include "window_size.h"

#include <sys/ioctl.h>
#include <termios.h>

bool ReadWindowSize(int fd, unsigned& rows, unsigned& columns) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return false;
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}
