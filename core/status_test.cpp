#include "status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The code a failed call stops with, by its errno: a failure code where
// the error has one of their meanings, any other error as its own number.
// The error travels with the code, for the line that explains the stop.
TEST(StatusTest, AFailedCallStopsWithTheCodeOfItsError) {
  struct Case {
    int error;
    int code;
  };
  const Case kCases[] = {
      {0, 0},           {ENOENT, 2},      {ENOTDIR, 3},   {EMFILE, 4}, {ENFILE, 4},
      {EACCES, 5},      {EPERM, 5},       {EROFS, 5},     {EISDIR, 5}, {EIO, 162},
      {ENOSPC, ENOSPC}, {EINVAL, EINVAL}, {ELOOP, ELOOP},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(CodeOfErrno(c.error), c.code);
    Status status = Status::OfFailedCall(c.error);
    EXPECT_EQ(status.ok(), c.code == 0);
    EXPECT_EQ(status.code(), c.code);
    EXPECT_EQ(status.error(), c.error);
    EXPECT_EQ(status.finding(), nullptr);
  }
}

}  // namespace
