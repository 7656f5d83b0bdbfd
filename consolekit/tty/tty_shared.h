#pragma once

#include <csignal>
#include <cstddef>
#include <ctime>

#include "descriptor_wait.h"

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
void LeaveRaw();
/// Best effort and async-signal-safe: used on the way out and back.
void SendQuietly(const char* bytes, std::size_t size);

// terminal_signals.cpp: the handlers and what they note.
extern volatile std::sig_atomic_t g_resized;
// While Send waits for the terminal: an end or stop noted for it to act on.
extern volatile std::sig_atomic_t g_sending;
extern volatile std::sig_atomic_t g_end_signal;
extern volatile std::sig_atomic_t g_stop_signal;
void InstallSignalHandlers();
[[noreturn]] void EndBy(int sig);
void StopBy(int sig);
// The suspend signal, held while attached: taken at the moments the
// terminal code chooses (ActOnHeldStop), let in only while a file
// operation may wait (LetStopIn, HoldStop).
void HoldStopFromNowOn();
void LetStopIn();
void HoldStop();
// When a held stop is pending: gives the terminal back, stops, and takes
// the terminal again once continued; at once otherwise.
void ActOnHeldStop();
bool HeldStopPending();
// A wait for the terminal (a WaitForDescriptorOrSignal on it) that a held stop
// also ends, with EINTR or as ready.
int WaitForTerminal(Readiness want, const timespec* limit, const sigset_t* mask);
[[noreturn]] void HangUp();

// fault_handler.cpp: the faults, on a stack of their own.
sigset_t AllButFaults();
void InstallFaultHandlers();

}  // namespace tty
