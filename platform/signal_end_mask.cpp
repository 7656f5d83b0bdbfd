#include <signal.h>
#include <unistd.h>

#include "signal_end.h"

void EndBySignal(int sig) {
  signal(sig, SIG_DFL);
  // Raised while held (in its own handler, or by a mask), the signal is
  // pending; let in, it ends the process here.
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + sig);
}
