// The terminal device. Raw mode here is the classic one (no echo, no line
// editing, no output processing, flow control off) with one difference:
// ISIG stays on for the interrupt key, which is our Ctrl-Break, and for the
// suspend key (VSUSP as found, Ctrl-Z on most terminals), which stops the
// program as SIGTSTP does, when a shell could continue it (the kernel
// drops the stop in an orphaned process group, and the key does nothing
// there); the quit key is disabled so that it reaches the line editor as a
// plain key. NOFLSH keeps the interrupt key from throwing away output that
// is still on its way to the screen: the console throws it away itself
// (tcflush TCOFLUSH), and only when a Ctrl-Break finds the terminal behind.
//
// Sequences this file sends (the screen model sends the rest):
//   ESC [ ? 7 l    autowrap off while attached: the screen model wraps
//   ESC [ ? 7 h    autowrap on again, at every end and stop
//
// Signals (every handler but SIGCONT's, which needs to wake nothing, is
// installed without SA_RESTART, so that a wait wakes; file code tries an
// interrupted operation again):
//   SIGINT          Ctrl-Break: the handler only sets the break flag. A
//                   write that waits for the terminal stops waiting then,
//                   so that a slow or stalled terminal never holds up the
//                   end.
//   SIGWINCH        notes that the window changed size.
//   SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGABRT, SIGXCPU,
//   SIGXFSZ, SIGPWR, SIGVTALRM, SIGPROF, SIGIO, SIGSTKFLT and the real-time
//   signals, those of them the system has (ending_signals.h): every signal
//   whose default action ends the process gives the terminal back, then
//   ends it by that signal.
//   SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS
//                   faults: the same, on a stack of their own, so that even
//                   an overflowed stack gives the terminal back; a fault in
//                   the stack's reach, or one the kernel raised for want of
//                   room to deliver a signal while the stack was near its
//                   limit, is the no-stack-room stop (202); one that
//                   another process sent never is. No mask ever holds a
//                   fault.
//   SIGTSTP, SIGTTIN, SIGTTOU
//                   give the terminal back before stopping; raw mode again
//                   when the process continues. The stop is raised, held,
//                   before the terminal is given back, so that a SIGCONT
//                   that comes meanwhile throws it away, as it throws away
//                   any pending stop.
//   SIGCONT         noted: one that came after a stop signal and before
//                   its stop was raised ends that stop all the same.
//   SIGPIPE         ignored, so that a failure report to a closed pipe still
//                   ends with the failure code.
// Send holds signals (all but the faults, which no mask ever holds) while it
// writes and lets them in only while it waits
// for the terminal (the device is non-blocking for that). An end or a stop
// that comes then is only noted; Send finishes the bytes up to the next
// glyph boundary and acts on it there, so that our own sequences never
// land inside a glyph or an escape sequence that a partial write had begun.
#include "tty_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "break_flag.h"
#include "ending_signals.h"
#include "failure.h"
#include "program_name.h"
#include "sequence_boundary.h"
#include "stack_bounds.h"
#include "terminal_wait.h"
#include "window_size.h"
#include "write_all.h"

namespace {

constexpr char kAutowrapOff[] = "\x1b[?7l";
constexpr char kAutowrapOn[] = "\x1b[?7h";

// How long the way out or back waits for a terminal that takes nothing
// (one that nobody reads) before it leaves its bytes unsent.
constexpr int kQuietWaitMs = 1000;

int g_fd = -1;
termios g_saved{};
volatile std::sig_atomic_t g_raw = 0;
volatile std::sig_atomic_t g_resized = 0;
// While Send waits for the terminal: an end or stop noted for it to act on.
volatile std::sig_atomic_t g_sending = 0;
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_stop_signal = 0;
// A SIGCONT came since the latest stop signal.
volatile std::sig_atomic_t g_continued = 0;

// The fault handlers' own stack, and where the main stack may reach.
alignas(16) char g_fault_stack[32 * 1024];
StackBounds g_stack;

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Every signal but the faults, for the masks that hold signals off. A
// fault that comes while it is held is not held: the kernel ends the
// process at once without running any handler, and the terminal would
// stay raw. So no mask ever holds one; the fault handler never returns.
sigset_t AllButFaults() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : kFaults) sigdelset(&set, sig);
  return set;
}

// Best effort and async-signal-safe: used on the way out and back.
void SendQuietly(const char* bytes, std::size_t size) {
  WriteAll(g_fd, {bytes, size}, kQuietWaitMs);
}

termios RawFrom(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  return raw;
}

// Sets the terminal's settings, again after a stop signal interrupted it
// (a job started in the background stops at its first tcsetattr). Not
// RetryInterrupted: this runs in the handlers of an end, a fault and a stop
// and in the release that the break check itself calls, where acting on a
// pending Ctrl-Break between tries would end the process by the wrong cause
// or call the release again from within it.
void SetSettings(const termios& settings) {
  while (tcsetattr(g_fd, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

// Holds off signals while the terminal changes hands, so that an end
// never comes between a setting and the flag that says it was made. The
// stop signals may be let through: a job in the background must stop at
// its first tcsetattr.
sigset_t HoldSignals(bool but_stops) {
  sigset_t held = AllButFaults();
  sigset_t old;
  if (but_stops) {
    sigdelset(&held, SIGTSTP);
    sigdelset(&held, SIGTTIN);
    sigdelset(&held, SIGTTOU);
  }
  sigprocmask(SIG_BLOCK, &held, &old);
  return old;
}

void EnterRaw() {
  sigset_t old = HoldSignals(true);
  // TCSANOW, not TCSAFLUSH: keys typed before the program started stay.
  SetSettings(RawFrom(g_saved));
  SendQuietly(kAutowrapOff, sizeof kAutowrapOff - 1);
  g_raw = 1;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void LeaveRaw() {
  sigset_t old = HoldSignals(false);
  if (g_raw) {
    g_raw = 0;
    SendQuietly(kAutowrapOn, sizeof kAutowrapOn - 1);
    SetSettings(g_saved);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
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
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + sig);
}

[[noreturn]] void EndBy(int sig) {
  LeaveRaw();
  DieBy(sig);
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

// Never put off: returning would run the faulting instruction again. A
// fault that ran out of stack is the no-stack-room stop.
void OnFault(int sig, siginfo_t* info, void*) {
  if (sig == SIGSEGV &&
      IsStackFault(g_stack, info->si_code, reinterpret_cast<std::uintptr_t>(info->si_addr))) {
    LeaveRaw();
    StackOverflowStop();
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

// Whether a SIGCONT came since the stop signal: taken by its handler, or
// still held.
bool ContinuedSinceStop() {
  sigset_t pending;
  sigpending(&pending);
  return g_continued != 0 || sigismember(&pending, SIGCONT) == 1;
}

// From the handler, or from Send at a boundary; SIGCONT is held either
// way, so that one that comes meanwhile is seen.
void StopBy(int sig) {
  // A continue sent since the stop signal has ended this stop already.
  // Otherwise the stop is raised at once, held: a SIGCONT from then on
  // throws it away, as it throws away every pending stop. (Raised any
  // later, it would throw away that SIGCONT instead, and the process would
  // stay stopped; what is left is the moment between the look and the
  // raise, which no call closes.)
  signal(sig, SIG_DFL);
  pid_t self = getpid();
  if (ContinuedSinceStop()) {
    InstallStopHandlers();
    return;
  }
  kill(self, sig);
  bool was_raw = g_raw != 0;
  LeaveRaw();
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the process stops here
  // Continued.
  InstallStopHandlers();
  if (was_raw) EnterRaw();
  g_resized = 1;  // the window may have changed meanwhile
}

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

void InstallEndHandlers() {
  ForEachEndingSignal([](int sig) { Install(sig, OnEnd, true); });
  stack_t own{};
  own.ss_sp = g_fault_stack;
  own.ss_size = sizeof g_fault_stack;
  sigaltstack(&own, nullptr);
  struct sigaction fault {};
  fault.sa_sigaction = OnFault;
  fault.sa_mask = AllButFaults();
  fault.sa_flags = SA_ONSTACK | SA_SIGINFO;
  for (int sig : kFaults) sigaction(sig, &fault, nullptr);
  // Read once the handlers are in: a stack that runs out while it is read
  // is a fault like any other, and the bounds are known before raw mode.
  g_stack = ReadStackBounds();
}

// Send was told of an end or a stop after sent bytes went out: finishes
// the glyph or sequence they may have cut, then ends, or stops and returns
// where sending goes on.
std::size_t ActAtBoundary(std::string_view bytes, std::size_t sent) {
  std::size_t boundary = NextSequenceBoundary(bytes, sent);
  SendQuietly(bytes.data() + sent, boundary - sent);
  if (g_end_signal != 0) EndBy(g_end_signal);
  int sig = g_stop_signal;
  g_stop_signal = 0;
  StopBy(sig);
  return boundary;
}

// The terminal is gone (end of file or EIO): end at once, as on SIGHUP,
// rather than spin on a dead device.
[[noreturn]] void HangUp() {
  LeaveRaw();
  DieBy(SIGHUP);
}

timespec MonotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// What is left until a deadline, none when it has passed.
timespec TimeLeftUntil(timespec deadline) {
  timespec now = MonotonicNow();
  long long left_ns =
      (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
  if (left_ns < 0) left_ns = 0;
  return timespec{static_cast<time_t>(left_ns / 1'000'000'000),
                  static_cast<long>(left_ns % 1'000'000'000)};
}

}  // namespace

TtyTerminal& TtyTerminal::Attach() {
  // Non-blocking, so that Send waits for the terminal, where it
  // lets signals in (the description is ours alone: nobody else sees it).
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || tcgetattr(fd, &g_saved) != 0) {
    int error = errno;
    std::fprintf(stderr, "%s: needs a terminal to run on: /dev/tty: %s\n", ProgramName(),
                 std::strerror(error));
    std::exit(1);
  }
  g_fd = fd;
  signal(SIGPIPE, SIG_IGN);
  Install(SIGINT, OnInterrupt);
  Install(SIGWINCH, OnResize);
  InstallEndHandlers();
  Install(SIGCONT, OnContinue, false, SA_RESTART);
  InstallStopHandlers();
  EnterRaw();
  static TtyTerminal terminal;
  return terminal;
}

void TtyTerminal::Release() {
  if (g_fd >= 0) LeaveRaw();
}

namespace {

// Writes bytes from sent on, with every signal held; old is the mask to
// wait with. False when a Ctrl-Break ended a wait for the terminal. See Send.
bool SendHeld(std::string_view bytes, std::size_t sent, const sigset_t& old) {
  g_sending = 1;
  bool whole = true;
  while (sent < bytes.size()) {
    if (g_end_signal != 0 || g_stop_signal != 0) {
      sent = ActAtBoundary(bytes, sent);
      continue;
    }
    ssize_t n = write(g_fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // A Ctrl-Break does not wait for a slow or stalled terminal. SIGINT
      // is held from this test until the wait lets it in, so it wakes the wait.
      if (BreakPending()) {
        whole = false;
        break;
      }
      WaitForTerminalOrSignal(g_fd, Readiness::kToWrite, nullptr, &old);
    } else if (!(n < 0 && errno == EINTR)) {
      g_sending = 0;
      HangUp();
    }
    // An interrupted write is tried again by this loop, not by
    // RetryInterrupted: an end, a stop or a Ctrl-Break that came meanwhile
    // is acted on here, at a glyph boundary, or the wait gives up.
  }
  g_sending = 0;
  return whole;
}

}  // namespace

bool TtyTerminal::Send(std::string_view bytes) {
  // Signals are held while bytes go out and come in only while Send waits
  // for the terminal to take more, atomically, as in Receive: an end or a
  // stop then finds Send between two writes, knowing how far it got, and
  // can never slip in just before a write that then waits.
  sigset_t all = AllButFaults();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &all, &old);
  bool whole = SendHeld(bytes, 0, old);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return whole;
}

std::size_t TtyTerminal::Offer(std::string_view bytes) {
  // One write that does not wait, with signals held as in Send. A glyph or
  // sequence that it took only part of is finished before signals come in
  // again, so that an end or a stop then finds the terminal at a boundary.
  sigset_t all = AllButFaults();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &all, &old);
  std::size_t taken = 0;
  ssize_t n = write(g_fd, bytes.data(), bytes.size());
  if (n > 0) {
    taken = NextSequenceBoundary(bytes, static_cast<std::size_t>(n));
    SendHeld(bytes.substr(0, taken), static_cast<std::size_t>(n), old);
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    HangUp();
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return taken;
}

std::optional<unsigned char> TtyTerminal::Receive(int timeout_ms) {
  // The limit runs from the call, however many signals (a resize, say) wake
  // the wait on the way: a lone Esc takes effect while a window is dragged.
  timespec deadline = MonotonicNow();
  deadline.tv_sec += timeout_ms / 1000;
  deadline.tv_nsec += (timeout_ms % 1000) * 1000000L;
  sigset_t interrupt, old;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    // SIGINT is blocked between the flag test and the wait, and the wait lets
    // it in atomically, so a Ctrl-Break can never slip in between and
    // leave the read waiting.
    sigprocmask(SIG_BLOCK, &interrupt, &old);
    if (BreakPending()) {
      sigprocmask(SIG_SETMASK, &old, nullptr);
      return std::nullopt;
    }
    timespec limit = TimeLeftUntil(deadline);
    int ready =
        WaitForTerminalOrSignal(g_fd, Readiness::kToRead, timeout_ms < 0 ? nullptr : &limit, &old);
    int error = errno;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    // Not RetryInterrupted: a Ctrl-Break that wakes this wait is handed to
    // the console as no key, for it to act on; any other signal only woke
    // the wait, and the limit runs on from the call.
    if (ready < 0) {
      if (error == EINTR) continue;
      HangUp();
    }
    if (ready == 0) return std::nullopt;
    unsigned char byte;
    ssize_t n = read(g_fd, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    HangUp();
  }
}

void TtyTerminal::DiscardInput() { tcflush(g_fd, TCIFLUSH); }

void TtyTerminal::DiscardOutput() { tcflush(g_fd, TCOFLUSH); }

ScreenSize TtyTerminal::Size() {
  ScreenSize size;
  unsigned rows = 0, columns = 0;
  if (ReadWindowSize(g_fd, rows, columns)) {
    if (columns > 0) size.columns = static_cast<int>(columns);
    if (rows > 0) size.rows = static_cast<int>(rows);
  }
  return size;
}

bool TtyTerminal::TakeResize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}
