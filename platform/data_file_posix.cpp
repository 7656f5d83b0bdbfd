/*
 * Opens and checks data files through POSIX calls, failures left in errno.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "data_file.h"

int OpenDataFile(const char* path, bool for_writing) {
  return open(path, (for_writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
}

bool MayReadFile(const char* path) { return faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0; }

bool DataReadyNow(int fd) {
  pollfd wanted{fd, POLLIN, 0};
  // Never waits; a hang-up or error counts as ready too.
  return poll(&wanted, 1, 0) > 0;
}
