// No posix_fadvise (macOS): the system's own read-ahead serves.
#include "sequential_read.h"

void AdviseSequentialRead(int) {}
