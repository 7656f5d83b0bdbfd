#include "failure.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scoped_temp_dir.h"

namespace {

TEST(FailureTest, MapsLinuxErrorsToFailureCodes) {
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
    EXPECT_EQ(StatusFromErrno(c.error), c.code);
  }
}

TEST(FailureTest, ReportHasItsExactForm) {
  struct Case {
    int code;
    Location where;
    const char* report;
  };
  const Case kCases[] = {
      {2, {0x0001, 0x00A2}, "Runtime error 002 at 0001:00A2.\n"},
      {100, {0xBEEF, 0x0000}, "Runtime error 100 at BEEF:0000.\n"},
      {203, {0xFFFF, 0xFFFF}, "Runtime error 203 at FFFF:FFFF.\n"},
      {256 + 5, {0x0010, 0x0abc}, "Runtime error 005 at 0010:0ABC.\n"},  // modulo 256
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    char out[kFailureReportSize];
    std::size_t n = FormatFailureReport(c.code, c.where, out);
    EXPECT_EQ(std::string(out, n), c.report);
  }
}

// Standard output of a death test's child, sent to a file of its own.
class CapturedStdout {
 public:
  void Redirect() const {
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
  }
  std::string Text() const {
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  ScopedTempDir dir_;
  std::filesystem::path path_ = dir_.path() / "stdout.txt";
};

TEST(FailureDeathTest, StopRunsTheRegisteredReleaseBeforeItsReport) {
  CapturedStdout out;
  EXPECT_EXIT(
      {
        out.Redirect();
        SetReleaseBeforeStop([] { (void)!write(STDOUT_FILENO, "released\n", 9); });
        FailureStop(256 + 100, {{0x1000, 0x0038}, "a test's place", failure_codes::kRecordRead});
      },
      testing::ExitedWithCode(100), "");
  EXPECT_EQ(out.Text(), "released\nRuntime error 100 at 1000:0038.\n");
}

template <typename Exception>
void Throw() {
  throw Exception("thrown");
}

template <>
void Throw<std::bad_alloc>() {
  throw std::bad_alloc();
}

// An exception that leaves a function which may not throw never reaches a
// handler: it goes to std::terminate.
template <typename Exception>
void ThrowThroughNoexcept() {
  auto may_not_throw = []() noexcept { Throw<Exception>(); };
  may_not_throw();
}

TEST(FailureDeathTest, AFailedAllocationStopsWithTheNoMemoryCode) {
  CapturedStdout out;
  EXPECT_EXIT(
      {
        out.Redirect();
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::bad_alloc>();
      },
      testing::ExitedWithCode(203), "");
  EXPECT_EQ(out.Text(), "Runtime error 203 at 3000:00F0.\n");
}

TEST(FailureDeathTest, AnyOtherExceptionAborts) {
  EXPECT_EXIT(
      {
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::logic_error>();
      },
      testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
