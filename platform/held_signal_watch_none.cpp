// No descriptor tells of a pending signal in POSIX: the waiter looks.
#include "held_signal_watch.h"

int WatchHeldSignal(int) { return -1; }
