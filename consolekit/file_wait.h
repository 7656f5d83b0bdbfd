#pragma once

#include <cerrno>

/// The console's say in file operations, for plain file code that includes
/// no console header. A load can run long (a huge or endless file) or wait
/// in an open (a FIFO that nobody writes yet); a Ctrl-Break must end it
/// there as it would at a screen write, and a signal that only interrupted
/// the wait must not turn into a failure.

/// Acts on a pending Ctrl-Break: "^C", a line end, the terminal given back,
/// exit status 255. Costs one flag test otherwise; does nothing while no
/// console is attached. Readers call it at every buffer refill.
void ActOnPendingBreak();

/// Calls operation again for as long as a signal interrupts it (it returns
/// -1 with EINTR), and returns what it finally returned. Between tries a
/// Ctrl-Break is acted on; a stop and continue, or a resize, have already
/// been taken by their handlers.
template <typename Operation>
auto RetryInterrupted(Operation operation) {
  for (;;) {
    auto result = operation();
    if (result != -1 || errno != EINTR) return result;
    ActOnPendingBreak();
  }
}
