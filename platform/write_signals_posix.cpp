/*
 * Sets what two signals do, for the whole process.
 */
#include <csignal>

#include "write_signals.h"

void LetBrokenPipeEnd() { std::signal(SIGPIPE, SIG_DFL); }

// The write then fails with EFBIG.
void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }
