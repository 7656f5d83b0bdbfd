// ppoll: poll with the signal mask swapped in atomically, for every kind of
// descriptor the programs wait on, the terminal among them.
#include <poll.h>

#include "descriptor_wait.h"

int WaitForDescriptorOrSignal(int fd, Readiness want, int watch, const timespec* limit,
                              const sigset_t* mask) {
  pollfd p[2] = {{fd, static_cast<short>(want == Readiness::kToRead ? POLLIN : POLLOUT), 0},
                 {watch, POLLIN, 0}};
  return ppoll(p, watch >= 0 ? 2 : 1, limit, mask);
}
