#pragma once

#include <cerrno>

#include "break_check.h"

/// File operations that a signal interrupts. A load can wait in an open (a
/// FIFO that nobody writes yet) or a read; a Ctrl-Break must end it there
/// as it would at a screen write, a stop must stop it, and a signal that
/// only interrupted the wait must not turn into a failure.

/// Registers what lets in, for the length of a file operation that may wait
/// without end (an open, which a FIFO holds until someone writes; a read
/// of anything but a plain file), the signals that a console otherwise
/// holds and looks for at its own moments (a stop): only a signal that
/// comes in ends such a wait. Either may be null.
void SetFileWaitSignals(void (*let_in)(), void (*hold_again)());

namespace file_wait_detail {
extern void (*g_let_in)();
extern void (*g_hold_again)();
}  // namespace file_wait_detail

/// Whether a file operation may wait without end, so that held signals are
/// let in while it runs.
enum class FileWait { kBrief, kMayNotEnd };

/// Calls operation again for as long as a signal interrupts it (it returns
/// -1 with EINTR), and returns what it finally returned. Between tries a
/// Ctrl-Break is acted on where a console registered its break check, and
/// so is a stop that came or a continue.
template <typename Operation>
auto RetryInterrupted(Operation operation, FileWait wait = FileWait::kBrief) {
  bool let_in = wait == FileWait::kMayNotEnd && file_wait_detail::g_let_in != nullptr;
  for (;;) {
    if (let_in) file_wait_detail::g_let_in();
    auto result = operation();
    int error = errno;
    if (let_in && file_wait_detail::g_hold_again != nullptr) file_wait_detail::g_hold_again();
    errno = error;
    if (result != -1 || error != EINTR) return result;
    ActOnPendingBreak();
  }
}
