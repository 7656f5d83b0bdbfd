/*
 * Treats an interrupted close as done, returning 0 for EINTR.
 */
#include "close_file.h"

#include <unistd.h>

#include <cerrno>

int CloseFile(int fd) { return close(fd) != 0 && errno != EINTR ? errno : 0; }
