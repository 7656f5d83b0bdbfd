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

// A finding takes the place of the kept error, for its own status only,
// until the next failed call.
TEST(StatusTest, AFindingIsKeptInPlaceOfAnError) {
  EXPECT_EQ(StatusOfFailedCall(EIO), io_status::kDeviceFailure);
  EXPECT_EQ(LatestFinding(io_status::kDeviceFailure), nullptr);
  const char kWhat[] = "holds no record";
  EXPECT_EQ(StatusOfFinding(io_status::kShortRead, kWhat), io_status::kShortRead);
  EXPECT_EQ(LatestFinding(io_status::kShortRead), kWhat);
  EXPECT_EQ(LatestFinding(io_status::kAccessDenied), nullptr);
  EXPECT_EQ(LatestFailedCallError(), 0);
  StatusOfFailedCall(EACCES);
  EXPECT_EQ(LatestFinding(io_status::kShortRead), nullptr);
}

}  // namespace
