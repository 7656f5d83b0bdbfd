// The terminal device, told whole here; its parts, one job each:
//   raw_mode.cpp          raw mode on and off, the autowrap sequences, the
//                         quiet writes of the way out and back
//   terminal_signals.cpp  the handlers of the interrupt, the resize and the
//                         ends, and the ends they lead to
//   job_control.cpp       the stops and the continue, and the one look for
//                         them at the terminal's moments
//   fault_handler.cpp     the faults, on their own stack, and the mask of
//                         every signal but them
//   tty_send.cpp          Send and Offer: signals held while bytes go out
//   tty_terminal.cpp      attach and release, Receive, the size, discards
//   tty_shared.h          what the parts share
//
// Raw mode here is the classic one (no echo, no line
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
// Sequences the device sends (the screen model sends the rest):
//   ESC [ ? 7 l    autowrap off while attached: the screen model wraps
//   ESC [ ? 7 h    autowrap on again, at every end and stop
//
// Signals (every handler is installed without SA_RESTART, so that a wait
// wakes; file code tries an interrupted operation again):
//   SIGINT          Ctrl-Break: the handler only sets the break flag. A
//                   write that waits for the terminal stops waiting then,
//                   so that a slow or stalled terminal never holds up the
//                   end.
//   SIGWINCH        notes that the window changed size.
//   SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGABRT, SIGXCPU,
//   SIGXFSZ, SIGVTALRM, SIGPROF and the others that the platform seam lists
//   for the system (ending_signals.h; the real-time signals among them):
//   every signal whose default action ends the process gives the terminal
//   back, then ends it by that signal.
//   SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS
//                   faults: the same, on a stack of their own, so that even
//                   an overflowed stack gives the terminal back; a fault in
//                   the stack's reach, or one the kernel raised for want of
//                   room to deliver a signal while the stack was near its
//                   limit, is the no-stack-room stop (202); one that
//                   another process sent never is. No mask ever holds a
//                   fault.
//   SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT
//                   job control, told whole at the top of job_control.cpp:
//                   every stop keeps the kernel's own action, the suspend
//                   signal held and let in at the terminal's moments; a
//                   continue takes the terminal again and the console draws
//                   its screen again.
//   SIGPIPE         ignored, so that a failure report to a closed pipe still
//                   ends with the failure code.
// Send holds signals (all but the faults, which no mask ever holds) while it
// writes and lets them in only while it waits for the terminal (the device
// is non-blocking for that). An end that comes then is only noted, and a
// stop is held; Send finishes the bytes up to the next glyph boundary and
// acts on it there, so that our own sequences never land inside a glyph or
// an escape sequence that a partial write had begun. A Ctrl-Break ends a
// wait for the terminal, again at a boundary.
//
// A signal that ends the program leaves the cursor at the start of a line
// of its own (CR LF), as "^C" does, for the shell to say what ended it.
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
#include "descriptor_wait.h"
#include "program_name.h"
#include "tty_shared.h"
#include "window_size.h"

using namespace tty;

namespace tty {

timespec DeadlineIn(int ms) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += (ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1'000'000'000) {
    deadline.tv_nsec -= 1'000'000'000;
    ++deadline.tv_sec;
  }
  return deadline;
}

timespec TimeLeftUntil(timespec deadline) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long left_ns =
      (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
  if (left_ns < 0) left_ns = 0;
  return timespec{static_cast<time_t>(left_ns / 1'000'000'000),
                  static_cast<long>(left_ns % 1'000'000'000)};
}

}  // namespace tty

TtyTerminal& TtyTerminal::Attach() {
  // Non-blocking, so that Send waits for the terminal, where it
  // lets signals in (the description is ours alone: nobody else sees it).
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  g_fd = fd;
  if (fd < 0 || !SaveSettings()) {
    int error = errno;
    std::fprintf(stderr, "%s: needs a terminal to run on: /dev/tty: %s\n", ProgramName(),
                 std::strerror(error));
    std::exit(1);
  }
  InstallSignalHandlers();
  EnterRaw();
  static TtyTerminal terminal;
  return terminal;
}

void TtyTerminal::Release(int wait_ms) {
  if (g_fd >= 0) LeaveRaw(wait_ms);
}

std::optional<unsigned char> TtyTerminal::Receive(int timeout_ms) {
  // The limit runs from the call, however many signals (a resize, say) wake
  // the wait on the way: a lone Esc takes effect while a window is dragged.
  timespec deadline = DeadlineIn(timeout_ms < 0 ? 0 : timeout_ms);
  sigset_t interrupt, old;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    ActOnStopOrContinue();
    // The screen comes back before the next key: the console draws it.
    if (g_redraw) return std::nullopt;
    // SIGINT is blocked between the flag test and the wait, and the wait lets
    // it in atomically, so a Ctrl-Break can never slip in between and
    // leave the read waiting.
    sigprocmask(SIG_BLOCK, &interrupt, &old);
    if (BreakPending()) {
      sigprocmask(SIG_SETMASK, &old, nullptr);
      return std::nullopt;
    }
    timespec limit = TimeLeftUntil(deadline);
    int ready = WaitForTerminal(Readiness::kToRead, timeout_ms < 0 ? nullptr : &limit, &old);
    int error = errno;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    // Not RetryInterrupted: a Ctrl-Break that wakes this wait is handed to
    // the console as no key, for it to act on; a held stop is acted on at
    // the top; any other signal only woke the wait, and the limit runs on
    // from the call.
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

bool TtyTerminal::TakeRedraw() {
  if (!g_redraw) return false;
  g_redraw = 0;
  return true;
}
