#include <csignal>
#include <cstdlib>

#include "signal_end.h"

// No signal masks here: a raised signal with its default action ends the
// process at once.
void EndBySignal(int sig) {
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);
}
