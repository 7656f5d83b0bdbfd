#include "file_wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "break_check.h"

namespace {

// What happened, in order: L a let-in, O a try of the operation, H a
// hold-again, B a look at a pending break.
std::string g_events;

// Each hook fails a call of its own, as a signal mask's change may: the
// operation's errno must still be the one returned.
void LetIn() {
  g_events += 'L';
  errno = EBADF;
}
void HoldAgain() {
  g_events += 'H';
  errno = EBADF;
}
void LookForABreak() { g_events += 'B'; }

// An operation tried again while a signal interrupts it, and a wait that
// may not end with the held signals let in around each try alone, held
// again before a break is looked at; a brief one never lets them in.
TEST(RetryInterrupted, TriesAgainOnlyWhileASignalInterrupts) {
  struct Case {
    const char* name;
    FileWait wait;
    int interruptions;  // times the operation fails with EINTR first
    int last_result;
    int last_errno;
    const char* events;
  };
  const Case kCases[] = {
      {"succeeds at once", FileWait::kBrief, 0, 7, 0, "O"},
      {"interrupted twice, then succeeds", FileWait::kBrief, 2, 7, 0, "OBOBO"},
      {"zero is a result, not a failure", FileWait::kBrief, 1, 0, 0, "OBO"},
      {"another failure is returned as it is", FileWait::kBrief, 0, -1, ENOENT, "O"},
      {"interrupted, then fails otherwise", FileWait::kBrief, 3, -1, EACCES, "OBOBOBO"},
      {"a wait that may not end, done at once", FileWait::kMayNotEnd, 0, 7, 0, "LOH"},
      {"a wait interrupted twice", FileWait::kMayNotEnd, 2, 7, 0, "LOHBLOHBLOH"},
      {"a wait interrupted, then failing otherwise", FileWait::kMayNotEnd, 1, -1, ENOENT,
       "LOHBLOH"},
  };
  SetFileWaitSignals(LetIn, HoldAgain);
  SetBreakCheck(LookForABreak);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    int calls = 0;
    int result = RetryInterrupted(
        [&] {
          g_events += 'O';
          if (calls++ < c.interruptions) {
            errno = EINTR;
            return -1;
          }
          errno = c.last_errno;
          return c.last_result;
        },
        c.wait);
    int error = errno;
    EXPECT_EQ(result, c.last_result);
    EXPECT_EQ(error, c.last_errno);
    EXPECT_EQ(g_events, c.events);
  }
  SetBreakCheck(nullptr);
  SetFileWaitSignals(nullptr, nullptr);
}

}  // namespace
