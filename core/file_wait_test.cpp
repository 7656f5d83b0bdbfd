/*
 * Drives RetryInterrupted with a lambda that fails with EINTR a set number of times, then checks
 * the result, the errno and the number of calls.
 */
#include "file_wait.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(RetryInterrupted, TriesAgainOnlyWhileASignalInterrupts) {
  struct Case {
    const char* name;
    int interruptions;  // times the operation fails with EINTR first
    int last_result;
    int last_errno;
    int calls;
  };
  const Case kCases[] = {
      {"succeeds at once", 0, 7, 0, 1},
      {"interrupted twice, then succeeds", 2, 7, 0, 3},
      {"zero is a result, not a failure", 1, 0, 0, 2},
      {"another failure is returned as it is", 0, -1, ENOENT, 1},
      {"interrupted, then fails otherwise", 3, -1, EACCES, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    int result = RetryInterrupted([&] {
      // With interruptions 2, the calls that see 0 and 1 fail, and the third returns last_result.
      if (calls++ < c.interruptions) {
        errno = EINTR;
        return -1;
      }
      errno = c.last_errno;
      return c.last_result;
    });
    // Saved first, since the expectations may change errno.
    int error = errno;
    EXPECT_EQ(result, c.last_result);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(error, c.last_errno);
  }
}

}  // namespace
