#include "status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The error of a failed call travels in the status made from it, for the
// line that explains the failure.
TEST(StatusTest, AFailedCallCarriesItsError) {
  struct Case {
    int error;
    int code;
  };
  const Case kCases[] = {
      {ENOENT, status_code::kFileNotFound},
      {ENOTDIR, status_code::kPathNotFound},
      {EMFILE, status_code::kNoHandle},
      {EISDIR, status_code::kAccessDenied},
      {EACCES, status_code::kAccessDenied},
      {EIO, status_code::kDeviceFailure},
      {ENOSPC, ENOSPC},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    Status status = Status::OfFailedCall(c.error);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.code(), c.code);
    EXPECT_EQ(status.error(), c.error);
    EXPECT_EQ(status.finding(), nullptr);
  }
}

// A finding travels in its own status in place of an error; a plain code
// carries neither, and the default is ok.
TEST(StatusTest, AFindingOrAPlainCodeCarriesNoError) {
  const char kWhat[] = "holds no record";
  Status found = Status::OfFinding(status_code::kShortRead, kWhat);
  EXPECT_EQ(found.code(), status_code::kShortRead);
  EXPECT_EQ(found.finding(), kWhat);
  EXPECT_EQ(found.error(), 0);
  Status plain = Status::OfCode(status_code::kNoMemory);
  EXPECT_EQ(plain.code(), status_code::kNoMemory);
  EXPECT_EQ(plain.finding(), nullptr);
  EXPECT_EQ(plain.error(), 0);
  EXPECT_TRUE(Status().ok());
  EXPECT_EQ(Status().code(), 0);
}

}  // namespace
