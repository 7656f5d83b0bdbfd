// The handlers of the interrupt, the resize, the ends, the stops and the
// continue, and the ends and stops they lead to; the faults have a file of
// their own.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "break_flag.h"
#include "ending_signals.h"
#include "held_signal_watch.h"
#include "tty_shared.h"

namespace tty {

volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_sending = 0;
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_stop_signal = 0;

namespace {

// A SIGCONT came since the latest stop signal.
volatile std::sig_atomic_t g_continued = 0;

// Readable while the held stop is pending; -1 where the system has no
// such descriptor, and waits then end every kHeldStopLookNs to look.
int g_stop_watch = -1;
constexpr long kHeldStopLookNs = 50'000'000;

sigset_t SetOf(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  return set;
}

// No SA_RESTART: a blocked read must wake. An ending handler blocks every
// other signal while it runs, so that two ends never interleave.
void Install(int sig, void (*handler)(int), bool block_all = false, int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  if (block_all) {
    action.sa_mask = AllButFaults();
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// Ends the process by sig with its default action, from a handler or not.
[[noreturn]] void DieBy(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set = SetOf(sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + sig);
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

void OnStop(int sig);
void OnContinue(int) { g_continued = 1; }

// A stop handler holds SIGCONT while it runs, so that a continue that
// comes meanwhile waits to be seen (see StopBy).
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGCONT);
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaction(sig, &action, nullptr);
}

// Gives the terminal back and lets sig, pending with its default action,
// in: the process stops there, unless a SIGCONT has thrown the stop away
// meanwhile. Once continued, sig is held again and the terminal taken
// again as it was.
void StopWithTheTerminalGivenBack(int sig) {
  bool was_raw = g_raw != 0;
  LeaveRaw();
  sigset_t set = SetOf(sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the process stops here
  // Continued.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  InstallStopHandlers();
  if (was_raw) EnterRaw();
  g_resized = 1;  // the window may have changed meanwhile
}

// Whether a SIGCONT came since the stop signal: taken by its handler, or
// still held.
bool ContinuedSinceStop() {
  sigset_t pending;
  sigpending(&pending);
  return g_continued != 0 || sigismember(&pending, SIGCONT) == 1;
}

}  // namespace

[[noreturn]] void EndBy(int sig) {
  LeaveRaw();
  DieBy(sig);
}

// From the handler, or from Send at a boundary; SIGCONT is held either
// way, so that one that comes meanwhile is seen.
void StopBy(int sig) {
  // A continue sent since the stop signal has ended this stop already.
  // Otherwise the stop is raised at once, held: a SIGCONT from then on
  // throws it away, as it throws away every pending stop. (Raised any
  // later, it would throw away that SIGCONT instead, and the process would
  // stay stopped; what is left is the moment from the look until the raise
  // has reached the kernel, which no call closes: raising a stop throws
  // away a SIGCONT that is pending then, held or on its way to a handler.)
  signal(sig, SIG_DFL);
  pid_t self = getpid();
  if (ContinuedSinceStop()) {
    InstallStopHandlers();
    return;
  }
  kill(self, sig);
  StopWithTheTerminalGivenBack(sig);
}

void HoldStopFromNowOn() {
  HoldStop();
  g_stop_watch = WatchHeldSignal(SIGTSTP);
}

void LetStopIn() {
  sigset_t stop = SetOf(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

void HoldStop() {
  sigset_t stop = SetOf(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
}

bool HeldStopPending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGTSTP) == 1;
}

void ActOnHeldStop() {
  if (!HeldStopPending()) return;
  // The stop is the one that was sent, taken by the kernel's own action
  // once the terminal is given back: a SIGCONT sent since then has thrown
  // it away, as it throws away every pending stop, and nothing happens.
  // No stop is raised anew, which would throw away a SIGCONT on its way
  // instead.
  signal(SIGTSTP, SIG_DFL);
  StopWithTheTerminalGivenBack(SIGTSTP);
}

int WaitForTerminal(Readiness want, const timespec* limit, const sigset_t* mask) {
  if (g_stop_watch >= 0) return WaitForDescriptorOrSignal(g_fd, want, g_stop_watch, limit, mask);
  // Nothing tells of the held stop: the wait ends now and then to look.
  timespec look{0, kHeldStopLookNs};
  bool cut = limit == nullptr || limit->tv_sec > 0 || limit->tv_nsec > kHeldStopLookNs;
  int ready = WaitForDescriptorOrSignal(g_fd, want, -1, cut ? &look : limit, mask);
  if (ready == 0 && cut) {
    errno = EINTR;
    return -1;
  }
  return ready;
}

namespace {

void OnStop(int sig) {
  g_continued = 0;
  if (g_sending) {
    g_stop_signal = sig;
    return;
  }
  int saved_errno = errno;
  StopBy(sig);
  errno = saved_errno;
}

}  // namespace

// The terminal is gone (end of file or EIO): end at once, as on SIGHUP,
// rather than spin on a dead device.
[[noreturn]] void HangUp() {
  LeaveRaw();
  DieBy(SIGHUP);
}

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  Install(SIGINT, OnInterrupt);
  Install(SIGWINCH, OnResize);
  ForEachEndingSignal([](int sig) { Install(sig, OnEnd, true); });
  InstallFaultHandlers();
  Install(SIGCONT, OnContinue, false, SA_RESTART);
  InstallStopHandlers();
}

}  // namespace tty
