// Job control, in one place. The program never raises a stop itself: a
// stop raised anew would throw away a SIGCONT on its way, and the program
// would stay stopped. So every stop keeps the kernel's own action. The
// suspend signal (SIGTSTP, the suspend key) is held while the terminal is
// attached and looked for at the terminal's own moments (ActOnStopOrContinue):
// there the terminal is given back and the stop let in, and the kernel stops
// the program, or throws the stop away when a SIGCONT came meanwhile. While a
// file operation may wait without end the terminal is given back for it and
// the stop let in, for the kernel to stop the program where it waits.
// SIGTTIN and SIGTTOU stop a job in the background where it is, before it
// has touched the terminal. A SIGCONT is only noted: at the next moment a
// foreground job takes the terminal again, raw, whatever a shell or a
// SIGSTOP left there, and the console draws its screen again; a job in the
// background leaves the terminal to the shell until it stops again.
#include "job_control.h"

#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "break_flag.h"
#include "held_signal_watch.h"
#include "tty_shared.h"

namespace tty {

volatile std::sig_atomic_t g_redraw = 0;

namespace {

// A SIGCONT came since the terminal was last taken: it may be the end of a
// stop that the program never saw (SIGSTOP, or a stop let in while a file
// operation waited), after which a shell has the terminal as it left it.
volatile std::sig_atomic_t g_continued = 0;

// Whether the terminal was raw when a file operation let the stop in, and
// so is ours though given back for the wait.
volatile std::sig_atomic_t g_raw_before_wait = 0;

// Readable while the held stop is pending; -1 where the system has no
// such descriptor, and waits then end every kHeldStopLookNs to look.
int g_stop_watch = -1;
constexpr long kHeldStopLookNs = 50'000'000;

void OnContinue(int) { g_continued = 1; }

void HoldStop() {
  sigset_t stop = SignalSet(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
}

bool HeldStopPending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGTSTP) == 1;
}

// The terminal is ours again, as it may not have been meanwhile: what it
// shows and its size are to be taken anew.
void NoteTakenAgain() {
  g_continued = 0;
  g_resized = 1;
  g_redraw = 1;
}

}  // namespace

void InstallJobControl() {
  // Without SA_RESTART, so that a continue wakes the wait for a key and the
  // screen comes back at once.
  struct sigaction action {};
  action.sa_handler = OnContinue;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCONT, &action, nullptr);
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) signal(sig, SIG_DFL);
  HoldStop();
  g_stop_watch = WatchHeldSignal(SIGTSTP);
}

bool StopOrContinueUnseen() { return g_continued != 0 || HeldStopPending(); }

bool GivenBackForAFileWait() { return g_raw_before_wait != 0; }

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

}  // namespace tty

using namespace tty;

void ActOnStopOrContinue(int wait_ms) {
  if (HeldStopPending()) {
    // The stop is the one that was sent: a SIGCONT sent since then has
    // thrown it away, as it throws away every pending stop, and nothing
    // happens when it is let in.
    bool was_raw = g_raw != 0;
    LeaveRaw(wait_ms);
    sigset_t stop = SignalSet(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    // Continued, or the stop thrown away. A job continued in the
    // background stops again in EnterRaw, at its first tcsetattr.
    if (was_raw) EnterRaw();
    NoteTakenAgain();
    return;
  }
  if (!g_continued) return;
  g_continued = 0;
  if (!g_raw || tcgetpgrp(g_fd) != getpgrp()) return;
  EnterRaw();
  NoteTakenAgain();
}

void LetStopInForAFileWait() {
  // Keys typed meanwhile are the terminal's own to echo and edit, and stay
  // for the question.
  g_raw_before_wait = g_raw;
  LeaveRaw(kQuietStopWaitMs);
  sigset_t stop = SignalSet(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

void HoldStopAfterAFileWait() {
  HoldStop();
  if (!g_raw_before_wait) return;
  EnterRaw();
  g_raw_before_wait = 0;
  // Keys typed meanwhile, the interrupt key among them, were echoed where
  // the terminal's cursor was.
  timespec now{0, 0};
  if (BreakPending() ||
      WaitForDescriptorOrSignal(g_fd, Readiness::kToRead, -1, &now, nullptr) > 0) {
    NoteTakenAgain();
  }
}
