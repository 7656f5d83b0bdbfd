#pragma once

#include <signal.h>
#include <time.h>

/// What a wait on a descriptor waits for.
enum class Readiness { kToRead, kToWrite };

/// Waits until fd is ready, watch (a descriptor, -1 for none) is ready to
/// read, the limit passes (none: no limit) or a signal comes. While it
/// waits the signal mask is mask (none: the mask as it is), set and given
/// back atomically, so that a signal held until the call can never slip in
/// just before the wait and leave it waiting. Answers as poll does: above 0
/// when either is ready (a hang-up counts), 0 when the limit passed, -1
/// with errno (EINTR for a signal).
int WaitForDescriptorOrSignal(int fd, Readiness want, int watch, const timespec* limit,
                              const sigset_t* mask);
