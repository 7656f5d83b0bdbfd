// signalfd: readable while a signal of its set is pending, which it leaves
// pending as long as nobody reads the descriptor.
#include <signal.h>
#include <sys/signalfd.h>

#include "held_signal_watch.h"

int WatchHeldSignal(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}
