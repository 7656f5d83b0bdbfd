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

// Finishes the glyph or sequence that a write stopped inside, from sent on,
// waiting up to kQuietStopWaitMs for the terminal; returns where it ends and
// whether the terminal took it all.
std::size_t FinishCut(std::string_view bytes, std::size_t sent, bool& taken) {
  std::size_t boundary = NextSequenceBoundary(bytes, sent);
  taken = SendQuietly(bytes.data() + sent, boundary - sent, kQuietStopWaitMs);
  return boundary;
}

// Send was told of an end after sent bytes went out, or found the held
// stop pending or a continue unseen: finishes the glyph or sequence they
// may have cut, then ends, or stops or takes the terminal again and returns
// where sending goes on.
std::size_t ActAtBoundary(std::string_view bytes, std::size_t sent) {
  bool taken = false;
  std::size_t boundary = FinishCut(bytes, sent, taken);
  if (g_end_signal != 0) EndBy(g_end_signal);
  g_sending = 0;
  // A stop comes within a tenth of a second, however the terminal drains.
  ActOnStopOrContinue(taken ? kQuietStopWaitMs : 0);
  g_sending = 1;
  return boundary;
}

// Writes bytes from sent on, with every signal held; old is the mask to
// wait with, and deadline, when there is one, when to stop waiting. False
// when a Ctrl-Break or the deadline ended a wait for the terminal, with the
// glyph or sequence that the last write cut finished all the same (a
// terminal that then takes nothing for kQuietStopWaitMs is left with it
// cut). See Send.
bool SendHeld(std::string_view bytes, std::size_t sent, const sigset_t& old,
              const timespec* deadline = nullptr) {
  g_sending = 1;
  bool whole = true;
  bool look_for_stop = true;  // at the start, and after each wait
  while (sent < bytes.size()) {
    if (g_end_signal != 0 || (look_for_stop && StopOrContinueUnseen())) {
      sent = ActAtBoundary(bytes, sent);
      // Taken back after a stop, the terminal shows the shell's lines: the
      // rest is not sent onto them, since the console draws the whole
      // screen again, these bytes' cells with it, before it goes on.
      if (g_redraw) break;
      continue;
    }
    look_for_stop = false;
    ssize_t n = write(g_fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // A Ctrl-Break does not wait for a slow or stalled terminal. SIGINT
      // is held from this test until the wait lets it in, so it wakes the wait.
      timespec left{};
      if (deadline != nullptr) left = TimeLeftUntil(*deadline);
      if (BreakPending() || (deadline != nullptr && left.tv_sec == 0 && left.tv_nsec == 0)) {
        bool taken = false;
        FinishCut(bytes, sent, taken);
        whole = false;
        break;
      }
      WaitForTerminal(Readiness::kToWrite, deadline != nullptr ? &left : nullptr, &old);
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

// Signals are held while bytes go out and come in only while Send waits
// for the terminal to take more, atomically, as in Receive: an end or a
// stop then finds Send between two writes, knowing how far it got, and
// can never slip in just before a write that then waits.
bool SendAll(std::string_view bytes, const timespec* deadline) {
  // Nothing goes onto a screen that is to be drawn again whole.
  if (g_redraw) return true;
  sigset_t all = AllButFaults();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &all, &old);
  bool whole = SendHeld(bytes, 0, old, deadline);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return whole;
}

}  // namespace

bool TtyTerminal::Send(std::string_view bytes) { return SendAll(bytes, nullptr); }

bool TtyTerminal::SendWithin(std::string_view bytes, int wait_ms) {
  timespec deadline = DeadlineIn(wait_ms);
  return SendAll(bytes, &deadline);
}

std::size_t TtyTerminal::Offer(std::string_view bytes) {
  if (g_redraw) return bytes.size();
  // One write that does not wait, with signals held as in Send. A glyph or
  // sequence that it took only part of is finished before signals come in
  // again, so that an end or a stop then finds the terminal at a boundary.
  sigset_t all = AllButFaults();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &all, &old);
  ActOnStopOrContinue();
  if (g_redraw) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return bytes.size();
  }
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
