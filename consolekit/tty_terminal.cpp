// The terminal device. Raw mode here is the classic one (no echo, no line
// editing, no output processing, flow control off) with one difference:
// ISIG stays on for the interrupt key, which is our Ctrl-Break, while the
// quit and suspend keys are disabled so that they reach the line editor as
// plain keys. NOFLSH keeps the interrupt key from throwing away output that
// is still on its way to the screen.
//
// Sequences this file sends (the screen model sends the rest):
//   ESC [ ? 7 l    autowrap off while attached: the screen model wraps
//   ESC [ ? 7 h    autowrap on again, at every end
//
// Signals:
//   SIGINT          Ctrl-Break: the handler only sets the break flag. It is
//                   installed without SA_RESTART so that a key read wakes.
//   SIGWINCH        notes that the window changed size.
//   SIGTERM, SIGHUP give the terminal back, then end by that signal.
//   SIGTSTP, SIGTTIN, SIGTTOU
//                   give the terminal back before stopping; raw mode again
//                   when the process continues.
//   SIGPIPE         ignored, so that a failure report to a closed pipe still
//                   ends with the failure code.
#include "tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "break_flag.h"

namespace {

constexpr char kAutowrapOff[] = "\x1b[?7l";
constexpr char kAutowrapOn[] = "\x1b[?7h";

int g_fd = -1;
termios g_saved{};
volatile std::sig_atomic_t g_raw = 0;
volatile std::sig_atomic_t g_resized = 0;

// Best effort and async-signal-safe: used on the way out.
void SendQuietly(const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(g_fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

termios RawFrom(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  return raw;
}

// Sets the terminal's settings, again after a stop signal interrupted it
// (a job started in the background stops at its first tcsetattr).
void SetSettings(const termios& settings) {
  while (tcsetattr(g_fd, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

void EnterRaw() {
  // TCSANOW, not TCSAFLUSH: keys typed before the program started stay.
  SetSettings(RawFrom(g_saved));
  SendQuietly(kAutowrapOff, sizeof kAutowrapOff - 1);
  g_raw = 1;
}

void LeaveRaw() {
  if (!g_raw) return;
  g_raw = 0;
  SendQuietly(kAutowrapOn, sizeof kAutowrapOn - 1);
  SetSettings(g_saved);
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake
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

void OnInterrupt(int) { NoteBreak(); }
void OnResize(int) { g_resized = 1; }

void OnTerminate(int sig) {
  LeaveRaw();
  DieBy(sig);
}

void OnStop(int sig);

void InstallStopHandlers() {
  Install(SIGTSTP, OnStop);
  Install(SIGTTIN, OnStop);
  Install(SIGTTOU, OnStop);
}

void OnStop(int sig) {
  int saved_errno = errno;
  bool was_raw = g_raw != 0;
  LeaveRaw();
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the process stops here
  // Continued (SIGCONT).
  InstallStopHandlers();
  if (was_raw) EnterRaw();
  g_resized = 1;  // the window may have changed meanwhile
  errno = saved_errno;
}

// The terminal is gone (end of file or EIO): end at once, as on SIGHUP,
// rather than spin on a dead device.
[[noreturn]] void HangUp() {
  LeaveRaw();
  DieBy(SIGHUP);
}

}  // namespace

TtyTerminal& TtyTerminal::Attach() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || tcgetattr(fd, &g_saved) != 0) {
    int error = errno;
    std::fprintf(stderr, "%s: needs a terminal to run on: /dev/tty: %s\n",
                 program_invocation_short_name, std::strerror(error));
    std::exit(1);
  }
  g_fd = fd;
  signal(SIGPIPE, SIG_IGN);
  Install(SIGINT, OnInterrupt);
  Install(SIGWINCH, OnResize);
  Install(SIGTERM, OnTerminate);
  Install(SIGHUP, OnTerminate);
  InstallStopHandlers();
  EnterRaw();
  static TtyTerminal terminal;
  return terminal;
}

void TtyTerminal::Release() {
  if (g_fd >= 0) LeaveRaw();
}

void TtyTerminal::Send(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    ssize_t n = write(g_fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{g_fd, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    HangUp();
  }
}

std::optional<unsigned char> TtyTerminal::Receive(int timeout_ms) {
  sigset_t interrupt, old;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    // SIGINT is blocked between the flag test and the wait, and ppoll lets
    // it in atomically, so a Ctrl-Break can never slip in between and
    // leave the read waiting.
    sigprocmask(SIG_BLOCK, &interrupt, &old);
    if (BreakPending()) {
      sigprocmask(SIG_SETMASK, &old, nullptr);
      return std::nullopt;
    }
    pollfd p{g_fd, POLLIN, 0};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &limit, &old);
    int error = errno;
    sigprocmask(SIG_SETMASK, &old, nullptr);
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

ScreenSize TtyTerminal::Size() {
  winsize ws{};
  ScreenSize size;
  if (ioctl(g_fd, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) size.columns = ws.ws_col;
    if (ws.ws_row > 0) size.rows = ws.ws_row;
  }
  return size;
}

bool TtyTerminal::TakeResize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}
