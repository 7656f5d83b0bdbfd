// pselect, which POSIX has: macOS's poll() does not support devices, and a
// terminal is one; older BSDs have no ppoll.
#include <errno.h>
#include <sys/select.h>

#include "descriptor_wait.h"

int WaitForDescriptorOrSignal(int fd, Readiness want, int watch, const timespec* limit,
                              const sigset_t* mask) {
  // A descriptor beyond the sets' room cannot be waited for at all.
  if (fd < 0 || fd >= FD_SETSIZE || watch >= FD_SETSIZE) {
    errno = EBADF;
    return -1;
  }
  fd_set ready_set, watch_set;
  FD_ZERO(&ready_set);
  FD_SET(fd, &ready_set);
  FD_ZERO(&watch_set);
  if (watch >= 0) FD_SET(watch, &watch_set);
  fd_set* to_read = want == Readiness::kToRead ? &ready_set : nullptr;
  fd_set* to_write = want == Readiness::kToWrite ? &ready_set : nullptr;
  if (watch >= 0) {
    // Watched for reading with the terminal, or alone when the terminal is
    // waited on to write.
    if (to_read != nullptr) {
      FD_SET(watch, to_read);
    } else {
      to_read = &watch_set;
    }
  }
  int highest = watch > fd ? watch : fd;
  return pselect(highest + 1, to_read, to_write, nullptr, limit, mask);
}
