#pragma once

#include <csignal>
#include <ctime>

#include "descriptor_wait.h"

/// Job control: how the program stops and runs on with the terminal. Told
/// whole at the top of job_control.cpp.

namespace tty {
/// How long the way to a stop waits for a terminal that takes nothing: a
/// stop comes within a tenth of a second however the terminal drains.
inline constexpr int kQuietStopWaitMs = 40;
}  // namespace tty

/// The one look, at each of the terminal's moments (each send, each wait
/// for it, plain code that runs long): a stop that is pending gives the
/// terminal back (waiting up to wait_ms for it to take the sequences) and
/// stops; after it, or after a continue that came with no stop seen, the
/// terminal is taken again when this is the foreground job. At once when
/// there is neither.
void ActOnStopOrContinue(int wait_ms = tty::kQuietStopWaitMs);

/// For the length of a file operation that may not end: the terminal given
/// back and the stop let in, for the kernel to carry out where it waits;
/// then held again and the terminal taken again.
void LetStopInForAFileWait();
void HoldStopAfterAFileWait();

namespace tty {

/// The terminal was taken again: what it shows is no longer what the
/// program drew, nor maybe its size what it was.
extern volatile std::sig_atomic_t g_redraw;

/// Holds the suspend signal from attach on, with the kernel's own action
/// for every stop, and notes each continue.
void InstallJobControl();
/// Whether the terminal's moments have something to act on.
bool StopOrContinueUnseen();
/// A wait for the terminal (a WaitForDescriptorOrSignal on it) that a held
/// stop also ends, with EINTR or as ready.
int WaitForTerminal(Readiness want, const timespec* limit, const sigset_t* mask);
/// Whether the terminal is the program's, raw, though given back for a
/// file wait: an end then still puts the cursor on a line of its own.
bool GivenBackForAFileWait();

}  // namespace tty
