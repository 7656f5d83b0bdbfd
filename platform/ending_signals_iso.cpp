// Where the C library has only ISO C's signals (Windows): SIGTERM is the
// one that ends a process by default and is neither a fault nor SIGINT.
#include <csignal>

#include "ending_signals.h"

void ForEachEndingSignal(void (*each)(int sig)) { each(SIGTERM); }
