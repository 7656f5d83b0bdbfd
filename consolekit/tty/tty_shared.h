#pragma once

#include <csignal>
#include <cstddef>
#include <ctime>

#include "descriptor_wait.h"
#include "job_control.h"
#include "tty_terminal.h"

// What the parts of the terminal device share with one another. The dance
// as a whole (flags, sequences, signals) is told once, at the top of
// tty_terminal.cpp.
namespace tty {

// raw_mode.cpp: the descriptor, the settings found at attach, raw mode.
extern int g_fd;
extern volatile std::sig_atomic_t g_raw;
/// Saves the terminal's settings, to give back; false when it cannot.
bool SaveSettings();
void EnterRaw();
/// How long the way out waits for a terminal that takes nothing (one that
/// nobody reads) before it leaves its bytes unsent; the way to a stop waits
/// kQuietStopWaitMs (job_control.h).
constexpr int kQuietWaitMs = kReleaseWaitMs;
void LeaveRaw(int wait_ms = kQuietWaitMs);
/// Best effort and async-signal-safe: used on the way out and back. False
/// when the terminal did not take it all; what follows on the same way then
/// waits for it no more (wait_ms 0).
bool SendQuietly(const char* bytes, std::size_t size, int wait_ms = kQuietWaitMs);

// terminal_signals.cpp: the handlers and what they note.
extern volatile std::sig_atomic_t g_resized;
// While Send waits for the terminal: an end noted for it to act on.
extern volatile std::sig_atomic_t g_sending;
extern volatile std::sig_atomic_t g_end_signal;
void InstallSignalHandlers();
[[noreturn]] void EndBy(int sig);
// The set of one signal.
sigset_t SignalSet(int sig);
[[noreturn]] void HangUp();

// tty_terminal.cpp: time on the monotonic clock.
timespec DeadlineIn(int ms);
// What is left until a deadline, none when it has passed.
timespec TimeLeftUntil(timespec deadline);

// fault_handler.cpp: the faults, on a stack of their own.
sigset_t AllButFaults();
void InstallFaultHandlers();

}  // namespace tty
