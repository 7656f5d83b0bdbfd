/*
 * Hints sequential reading for the whole file: length 0 reaches its end, and a failure is ignored.
 */
#include <fcntl.h>

#include "sequential_read.h"

void AdviseSequentialRead(int fd) { posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); }
