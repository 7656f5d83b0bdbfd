/*
 * Checks what a failing program leaves behind: the report line, the explanation for the user and
 * the way the process ends. The formatters are called directly on local buffers and compared
 * through the length they return. The stop paths end the process, so they run in the child of an
 * EXPECT_EXIT; where the text matters, the child first sends its output to a file, which the
 * parent reads back once the child is gone.
 */
#include "failure.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>

#include "program_name.h"
#include "read_to_end.h"
#include "scoped_temp_dir.h"

namespace {

TEST(FailureTest, ReportHasItsExactForm) {
  struct Case {
    int code;
    Location where;
    const char* report;
  };
  // The code is padded to three decimal digits and each half of the place to four upper-case hex
  // digits. The last row passes 261, which shows as 005 because 261 - 256 = 5.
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

// Standard output (or others) of a death test's child, sent to a file of
// its own; several share it, and so its order.
class CapturedOutput {
 public:
  void Redirect(std::initializer_list<int> targets = {STDOUT_FILENO}) const {
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The targets become copies of one descriptor and share its write position, so what they write
    // lands in sequence. Opening the file once per target would let them overwrite each other.
    for (int target : targets) dup2(fd, target);
  }
  std::string Text() const { return ReadFile(path_); }

 private:
  // Must stay above path_: members are initialised in declaration order, and path_ is built from
  // dir_.
  ScopedTempDir dir_;
  std::filesystem::path path_ = dir_.path() / "stdout.txt";
};

TEST(FailureDeathTest, StopRunsTheRegisteredReleaseBeforeItsReport) {
  CapturedOutput out;
  // The empty pattern accepts whatever the child wrote to standard error; the text is checked
  // through the file. Status 356 leaves as 100, since 356 - 256 = 100.
  EXPECT_EXIT(
      {
        out.Redirect();
        SetReleaseBeforeStop([] { (void)!write(STDOUT_FILENO, "released\n", 9); });
        FailureStop(Status::OfCode(256 + 100),
                    {{0x1000, 0x0038}, "a test's place", failure_codes::kRecordRead});
      },
      testing::ExitedWithCode(100), "");
  EXPECT_EQ(out.Text(), "released\nRuntime error 100 at 1000:0038.\n");
}

// kWordfreq holds the address of this count, so a test can change the number reported without
// building another subject.
std::uint64_t g_made = 0;
const FailureSubject kWordfreq{"wordfreq", "WORDS.DAT", "distinct word", "distinct words", &g_made};

TEST(FailureTest, ExplanationSaysWhatFailedInTheSystemsWords) {
  struct Case {
    int code;
    int error;  // the errno of the failed call
    std::uint64_t made;
    const char* line;
  };
  // The errno's words appear only where it belongs to the code: 5 with EACCES gives them, but 5
  // with EIO, whose own code is 162, falls back to the bare number. 100 and 202 keep their own
  // words even beside EIO, and 202 and 203 name no file. The count is singular for exactly 1,
  // plural for 0, and grouped by thousands.
  const Case kCases[] = {
      {2, ENOENT, 0, "wordfreq: WORDS.DAT: No such file or directory\n"},
      {3, ENOTDIR, 0, "wordfreq: WORDS.DAT: Not a directory\n"},
      {4, EMFILE, 0, "wordfreq: WORDS.DAT: Too many open files\n"},
      {5, EACCES, 0, "wordfreq: WORDS.DAT: Permission denied\n"},
      {5, EISDIR, 0, "wordfreq: WORDS.DAT: Is a directory\n"},
      {162, EIO, 0, "wordfreq: WORDS.DAT: Input/output error\n"},
      {ENOSPC, ENOSPC, 0, "wordfreq: WORDS.DAT: No space left on device\n"},
      {100, 0, 0, "wordfreq: WORDS.DAT: ends inside a record\n"},
      {256 + 100, EIO, 0, "wordfreq: WORDS.DAT: ends inside a record\n"},  // as reported
      {5, EIO, 0, "wordfreq: WORDS.DAT: failed with code 5\n"},  // a kept error of another code
      {202, EIO, 0, "wordfreq: out of stack\n"},
      {203, 0, 0, "wordfreq: out of memory after 0 distinct words\n"},
      {203, 0, 1, "wordfreq: out of memory after 1 distinct word\n"},
      {203, 0, 999, "wordfreq: out of memory after 999 distinct words\n"},
      {203, 0, 1000, "wordfreq: out of memory after 1,000 distinct words\n"},
      {203, 0, 1234567, "wordfreq: out of memory after 1,234,567 distinct words\n"},
      {203, 0, UINT64_MAX,
       "wordfreq: out of memory after 18,446,744,073,709,551,615 distinct words\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    g_made = c.made;
    char out[kFailureExplanationSize];
    std::size_t n = FormatFailureExplanation(c.code, c.error, nullptr, kWordfreq, out);
    EXPECT_EQ(std::string(out, n), c.line);
  }
}

// What a reader found wrong with its file is said in place of the code's
// usual words, for the data file; the other codes keep their own.
TEST(FailureTest, ExplanationSaysAFindingInPlaceOfTheError) {
  char out[kFailureExplanationSize];
  // The inner call fills out before the string constructor copies from it, so one buffer can serve
  // all the checks.
  EXPECT_EQ(std::string(out, FormatFailureExplanation(100, 0, "holds no record", kWordfreq, out)),
            "wordfreq: WORDS.DAT: holds no record\n");
  EXPECT_EQ(std::string(out, FormatFailureExplanation(5, EACCES, "is read-only", kWordfreq, out)),
            "wordfreq: WORDS.DAT: is read-only\n");
  EXPECT_EQ(std::string(out, FormatFailureExplanation(202, 0, "unused", kWordfreq, out)),
            "wordfreq: out of stack\n");
}

TEST(FailureTest, ExplanationWithoutASubjectOrRoomStillComesWhole) {
  char out[kFailureExplanationSize];
  // No subject: the program as it was invoked, no file, no count.
  std::string invoked = ProgramName();
  EXPECT_EQ(std::string(out, FormatFailureExplanation(2, ENOENT, nullptr, {}, out)),
            invoked + ": No such file or directory\n");
  EXPECT_EQ(std::string(out, FormatFailureExplanation(203, 0, nullptr, {}, out)),
            invoked + ": out of memory\n");
  // A name too long for the line: cut short, the line end kept.
  std::string long_name(2 * kFailureExplanationSize, 'x');
  FailureSubject subject{long_name.c_str(), "F", nullptr, nullptr, nullptr};
  std::size_t n = FormatFailureExplanation(2, ENOENT, nullptr, subject, out);
  // The line takes up the whole buffer, size - 1 letters and the line end, with no room for a
  // terminating null: callers must go by the returned length.
  EXPECT_EQ(std::string(out, n), std::string(kFailureExplanationSize - 1, 'x') + "\n");
}

TEST(FailureDeathTest, StopExplainsTheFailureOnStandardErrorAfterItsReport) {
  CapturedOutput out;
  // Both streams go to the same file, so the comparison also fixes the order: release, report,
  // explanation.
  EXPECT_EXIT(
      {
        out.Redirect({STDOUT_FILENO, STDERR_FILENO});
        SetFailureSubject(kWordfreq);
        SetReleaseBeforeStop([] { (void)!write(STDOUT_FILENO, "released\n", 9); });
        FailureStop(Status::OfFailedCall(ENOENT),
                    {{0x1000, 0x0010}, "a test's place", failure_codes::kOpen});
      },
      testing::ExitedWithCode(2), "");
  EXPECT_EQ(out.Text(),
            "released\nRuntime error 002 at 1000:0010.\n"
            "wordfreq: WORDS.DAT: No such file or directory\n");
}

TEST(FailureDeathTest, StackOverflowStopExplainsItself) {
  CapturedOutput out;
  EXPECT_EXIT(
      {
        out.Redirect({STDOUT_FILENO, STDERR_FILENO});
        SetFailureSubject(kWordfreq);
        StackOverflowStop();
      },
      testing::ExitedWithCode(202), "");
  EXPECT_EQ(out.Text(), "Runtime error 202 at 3000:00E0.\nwordfreq: out of stack\n");
}

template <typename Exception>
void Throw() {
  throw Exception("thrown");
}

// std::bad_alloc has no constructor that takes a string, so the general form would not compile for
// it.
template <>
void Throw<std::bad_alloc>() {
  throw std::bad_alloc();
}

// An exception that leaves a function which may not throw never reaches a
// handler: it goes to std::terminate.
template <typename Exception>
void ThrowThroughNoexcept() {
  // The noexcept is what brings the terminate handler into play: without it the exception would
  // unwind into EXPECT_EXIT, which catches exceptions from its statement itself.
  auto may_not_throw = []() noexcept { Throw<Exception>(); };
  may_not_throw();
}

TEST(FailureDeathTest, AFailedAllocationStopsWithTheNoMemoryCode) {
  CapturedOutput out;
  EXPECT_EXIT(
      {
        out.Redirect();
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::bad_alloc>();
      },
      testing::ExitedWithCode(203), "");
  EXPECT_EQ(out.Text(), "Runtime error 203 at 3000:00F0.\n");
}

// The child must die by a signal, not exit with a status, so a programming error cannot pass for
// one of the failure codes.
TEST(FailureDeathTest, AnyOtherExceptionAborts) {
  EXPECT_EXIT(
      {
        std::set_terminate(StopOnUncaughtException);
        ThrowThroughNoexcept<std::logic_error>();
      },
      testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
