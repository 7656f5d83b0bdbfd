/*
 * Raises exceptions out of a noexcept function so that they reach std::terminate, with
 * StopOnUncaughtException installed as its handler. Each test does this inside a death test's
 * child process and judges how that child ended. A bad_alloc must give exit status 203 and a
 * report on standard output; a logic_error must end in SIGABRT.
 */
#include "uncaught_stop.h"

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "scoped_temp_dir.h"

namespace {

template <typename Exception>
void Throw() {
  throw Exception("thrown");
}

// bad_alloc has no constructor that takes a text, so the general template would not compile for
// it.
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

TEST(UncaughtStopDeathTest, AFailedAllocationStopsWithTheNoMemoryCode) {
  ScopedTempDir dir;
  std::filesystem::path report = dir.path() / "stdout.txt";
  // EXPECT_EXIT matches only standard error, so the child sends its standard output to a file that
  // the parent reads afterwards.
  EXPECT_EXIT(
      {
        int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::bad_alloc>();
      },
      testing::ExitedWithCode(203), "");
  std::ifstream in(report);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Runtime error 203 at 3000:00F0.\n");
}

TEST(UncaughtStopDeathTest, AnyOtherExceptionAborts) {
  EXPECT_EXIT(
      {
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::logic_error>();
      },
      testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
