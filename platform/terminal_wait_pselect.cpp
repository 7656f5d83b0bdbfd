// pselect, which POSIX has: macOS's poll() does not support devices, and a
// terminal is one; older BSDs have no ppoll.
#include <errno.h>
#include <sys/select.h>

#include "terminal_wait.h"

int WaitForTerminalOrSignal(int fd, Readiness want, const timespec* limit, const sigset_t* mask) {
  // A descriptor beyond the set's room cannot be waited for at all.
  if (fd < 0 || fd >= FD_SETSIZE) {
    errno = EBADF;
    return -1;
  }
  fd_set set;
  FD_ZERO(&set);
  FD_SET(fd, &set);
  return pselect(fd + 1, want == Readiness::kToRead ? &set : nullptr,
                 want == Readiness::kToWrite ? &set : nullptr, nullptr, limit, mask);
}
