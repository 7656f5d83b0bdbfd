#pragma once

#include <cerrno>

#include "break_check.h"

/// File operations that a signal interrupts. A load can wait in an open (a
/// FIFO that nobody writes yet) or a read; a Ctrl-Break must end it there
/// as it would at a screen write, and a signal that only interrupted the
/// wait must not turn into a failure.

/// Calls operation again for as long as a signal interrupts it (it returns
/// -1 with EINTR), and returns what it finally returned. Between tries a
/// Ctrl-Break is acted on where a console registered its break check; a
/// stop and continue, or a resize, have already been taken by their
/// handlers.
template <typename Operation>
auto RetryInterrupted(Operation operation) {
  for (;;) {
    auto result = operation();
    if (result != -1 || errno != EINTR) return result;
    ActOnPendingBreak();
  }
}
