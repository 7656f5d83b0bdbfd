// No SIGPIPE and no SIGXFSZ (Windows): such writes fail with an error
// number by themselves.
#include "write_signals.h"

void LetBrokenPipeEnd() {}

void IgnoreFileSizeLimitSignal() {}
