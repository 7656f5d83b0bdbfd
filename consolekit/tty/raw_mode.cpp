// Raw mode on and off, and the quiet writes of the way out and back.
#include <termios.h>
#include <unistd.h>  // _POSIX_VDISABLE

#include <cerrno>
#include <csignal>

#include "tty_shared.h"
#include "write_all.h"

namespace tty {

int g_fd = -1;
volatile std::sig_atomic_t g_raw = 0;

namespace {

constexpr char kAutowrapOff[] = "\x1b[?7l";
constexpr char kAutowrapOn[] = "\x1b[?7h";

termios g_saved{};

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
// background stops may be let in, even where the caller held them (a
// send that stopped and was continued in the background): a job in the
// background must stop at its first tcsetattr, which succeeds when they
// are held, taking the terminal from the shell that has it. The suspend
// signal stays as the caller has it.
sigset_t HoldSignals(bool but_background_stops) {
  sigset_t old;
  sigprocmask(SIG_SETMASK, nullptr, &old);
  sigset_t held = AllButFaults();
  if (but_background_stops) {
    if (sigismember(&old, SIGTSTP) != 1) sigdelset(&held, SIGTSTP);
    sigdelset(&held, SIGTTIN);
    sigdelset(&held, SIGTTOU);
  }
  sigprocmask(SIG_SETMASK, &held, nullptr);
  return old;
}

}  // namespace

bool SaveSettings() { return tcgetattr(g_fd, &g_saved) == 0; }

bool SendQuietly(const char* bytes, std::size_t size, int wait_ms) {
  return WriteAll(g_fd, {bytes, size}, wait_ms) == 0;
}

// A fault is never held off, and its handler gives the terminal back when
// the flag is set: so the flag is set before the first change and cleared
// after the last, and a fault in between gives back a terminal that may be
// only half raw (giving back twice does no harm).
void EnterRaw() {
  sigset_t old = HoldSignals(true);
  g_raw = 1;
  // TCSANOW, not TCSAFLUSH: keys typed before the program started stay.
  SetSettings(RawFrom(g_saved));
  SendQuietly(kAutowrapOff, sizeof kAutowrapOff - 1);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void LeaveRaw(int wait_ms) {
  sigset_t old = HoldSignals(false);
  if (g_raw) {
    SendQuietly(kAutowrapOn, sizeof kAutowrapOn - 1, wait_ms);
    SetSettings(g_saved);
    g_raw = 0;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace tty
