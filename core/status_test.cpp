#include "status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The error of a failed call is kept beside the status made from it, for
// the line that explains the failure; the latest one wins.
TEST(StatusTest, AFailedCallKeepsItsError) {
  struct Case {
    int error;
    int status;
  };
  const Case kCases[] = {
      {ENOENT, io_status::kFileNotFound},
      {EISDIR, io_status::kAccessDenied},
      {EACCES, io_status::kAccessDenied},
      {EIO, io_status::kDeviceFailure},
      {ENOSPC, ENOSPC},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(StatusOfFailedCall(c.error), c.status);
    EXPECT_EQ(LatestFailedCallError(), c.error);
  }
  // Mapping alone keeps nothing.
  EXPECT_EQ(StatusFromErrno(ENOTDIR), io_status::kPathNotFound);
  EXPECT_EQ(LatestFailedCallError(), ENOSPC);
}

}  // namespace
