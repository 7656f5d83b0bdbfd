// The handlers of the interrupt, the resize and the ends, and the ends
// they lead to; the stops and the continue are job_control.cpp's, the
// faults fault_handler.cpp's.
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "break_flag.h"
#include "ending_signals.h"
#include "signal_end.h"
#include "tty_shared.h"

namespace tty {

sigset_t SignalSet(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  return set;
}

volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_sending = 0;
volatile std::sig_atomic_t g_end_signal = 0;

namespace {

constexpr char kLineEnd[] = "\r\n";

// No SA_RESTART: a blocked read must wake. An ending handler blocks every
// other signal while it runs, so that two ends never interleave.
void Install(int sig, void (*handler)(int), bool block_all = false) {
  struct sigaction action {};
  action.sa_handler = handler;
  if (block_all) {
    action.sa_mask = AllButFaults();
  } else {
    sigemptyset(&action.sa_mask);
  }
  sigaction(sig, &action, nullptr);
}

void OnInterrupt(int) { NoteBreak(); }
void OnResize(int) { g_resized = 1; }

void OnEnd(int sig) {
  if (g_sending) {
    g_end_signal = sig;
    return;
  }
  EndBy(sig);
}

}  // namespace

[[noreturn]] void EndBy(int sig) {
  // On a line of its own, as after "^C", so that what the shell says of
  // the end starts at the left.
  bool taken = !(g_raw || GivenBackForAFileWait()) || SendQuietly(kLineEnd, sizeof kLineEnd - 1);
  LeaveRaw(taken ? kQuietWaitMs : 0);
  EndBySignal(sig);
}

// The terminal is gone (end of file or EIO): end at once, as on SIGHUP,
// rather than spin on a dead device.
[[noreturn]] void HangUp() {
  LeaveRaw();
  EndBySignal(SIGHUP);
}

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  Install(SIGINT, OnInterrupt);
  Install(SIGWINCH, OnResize);
  ForEachEndingSignal([](int sig) { Install(sig, OnEnd, true); });
  InstallFaultHandlers();
  InstallJobControl();
}

}  // namespace tty
