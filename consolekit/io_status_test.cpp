/*
 * Checks StatusFromErrno against a table: several Linux errors share one code, as EMFILE and
 * ENFILE both give 4, while ENOSPC, EINVAL and ELOOP come back unchanged.
 */
#include "io_status.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

TEST(IoStatusTest, MapsLinuxErrorsToFailureCodes) {
  struct Case {
    int error;
    int code;
  };
  const Case kCases[] = {
      {0, 0},       {ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4},    {ENFILE, 4},
      {EACCES, 5},  {EPERM, 5},    {EROFS, 5},   {EISDIR, 5},    {EIO, 162},
      {ENOSPC, ENOSPC}, {EINVAL, EINVAL}, {ELOOP, ELOOP},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(StatusFromErrno(c.error), c.code);
  }
}

}  // namespace
