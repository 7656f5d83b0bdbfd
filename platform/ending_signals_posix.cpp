// POSIX's ending signals, and those of the others that a system has. macOS
// has no SIGPWR, SIGSTKFLT or real-time signals; its SIGIO is ignored by
// default, so only SIGPOLL (which POSIX says ends) is taken; SIGEMT ends on
// macOS and the BSDs.
#include <signal.h>

#include "ending_signals.h"

void ForEachEndingSignal(void (*each)(int sig)) {
  constexpr int kEnding[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                             SIGABRT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
  for (int sig : kEnding) each(sig);
#if defined(SIGPOLL)
  each(SIGPOLL);
#endif
#if defined(SIGPWR)
  each(SIGPWR);
#endif
#if defined(SIGSTKFLT)
  each(SIGSTKFLT);
#endif
#if defined(SIGEMT)
  each(SIGEMT);
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
#endif
}
