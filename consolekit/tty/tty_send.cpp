// Sending: signals held while bytes go out, let in only while Send waits
// for the terminal, and an end or a stop acted on at a glyph boundary.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "break_flag.h"
#include "descriptor_wait.h"
#include "sequence_boundary.h"
#include "tty_shared.h"
#include "tty_terminal.h"

using namespace tty;

namespace {

// Send was told of an end or a stop after sent bytes went out, or found
// the held stop pending: finishes the glyph or sequence they may have cut,
// then ends, or stops and returns where sending goes on.
std::size_t ActAtBoundary(std::string_view bytes, std::size_t sent) {
  std::size_t boundary = NextSequenceBoundary(bytes, sent);
  SendQuietly(bytes.data() + sent, boundary - sent);
  if (g_end_signal != 0) EndBy(g_end_signal);
  int sig = g_stop_signal;
  g_stop_signal = 0;
  // A stop signal that comes while the terminal changes hands (a job
  // continued in the background, taking the terminal) is its handler's
  // to act on, not a note for a send.
  g_sending = 0;
  if (sig != 0) {
    StopBy(sig);
  } else {
    ActOnHeldStop();
  }
  g_sending = 1;
  return boundary;
}

// Writes bytes from sent on, with every signal held; old is the mask to
// wait with. False when a Ctrl-Break ended a wait for the terminal. See Send.
bool SendHeld(std::string_view bytes, std::size_t sent, const sigset_t& old) {
  g_sending = 1;
  bool whole = true;
  bool look_for_stop = true;  // at the start, and after each wait
  while (sent < bytes.size()) {
    if (g_end_signal != 0 || g_stop_signal != 0 || (look_for_stop && HeldStopPending())) {
      sent = ActAtBoundary(bytes, sent);
      continue;
    }
    look_for_stop = false;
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
      WaitForTerminal(Readiness::kToWrite, nullptr, &old);
      look_for_stop = true;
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
  ActOnHeldStop();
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
