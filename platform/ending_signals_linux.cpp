// Linux's: POSIX's, SIGIO (SIGPOLL), SIGPWR, SIGSTKFLT, and the real-time
// signals, whose number the C library tells at run time.
#include <signal.h>

#include "ending_signals.h"

void ForEachEndingSignal(void (*each)(int sig)) {
  constexpr int kEnding[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGABRT,
                             SIGXCPU, SIGXFSZ, SIGPWR,  SIGVTALRM, SIGPROF, SIGIO,   SIGSTKFLT};
  for (int sig : kEnding) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
}
