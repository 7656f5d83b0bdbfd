// The failure stop: every status but ok that a program checks ends here.
#include "failure.h"

#include <cxxabi.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string_view>
#include <typeinfo>

#include "console_locations.h"
#include "decimal_digits.h"
#include "error_text.h"
#include "fixed_line.h"
#include "program_name.h"
#include "write_all.h"

namespace {

void (*g_release)() = nullptr;

void RunRelease() {
  if (g_release != nullptr) g_release();
}

// In decimal, the digits grouped by three with separator.
void PutGrouped(FixedLine& line, std::uint64_t value, char separator) {
  char digits[kMostDecimalChars];
  std::size_t count = static_cast<std::size_t>(PutDecimal(digits, value) - digits);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0 && (count - i) % 3 == 0) line.Put({&separator, 1});
    line.Put({&digits[i], 1});
  }
}

// The C library's description of an error, untranslated, without the
// allocation or the locale of strerror.
void PutErrorText(FixedLine& line, int error) {
  char room[128];
  if (const char* text = ErrorText(error, room, sizeof room)) {
    line.Put(text);
  } else {
    line.Put("error ");
    line.PutDecimal(static_cast<std::uint64_t>(error));
  }
}

FailureSubject g_subject{};

void Explain(int code, int error, const char* finding) {
  char line[kFailureExplanationSize];
  std::size_t size = FormatFailureExplanation(code, error, finding, g_subject, line);
  WriteAll(STDERR_FILENO, {line, size});
}

// Looks at the exception's type without rethrowing it: a rethrow takes
// memory of its own, and memory may be what ran out.
bool NoMemoryWasThrown() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type == nullptr || *type == typeid(std::bad_alloc) ||
         *type == typeid(std::bad_array_new_length);
}

}  // namespace

void CheckIo(Status status, const FailurePlace& place) {
  if (!status.ok()) FailureStop(status, place);
}

void SetReleaseBeforeStop(void (*release)()) { g_release = release; }

void SetFailureSubject(const FailureSubject& subject) { g_subject = subject; }

void FailureStop(Status status, const FailurePlace& place) {
  RunRelease();
  int code = status.code();
  char report[kFailureReportSize];
  std::size_t size = FormatFailureReport(code, place.where, report);
  // Standard output may be closed, full or a closed pipe: the exit status
  // carries the code all the same.
  WriteAll(STDOUT_FILENO, {report, size});
  Explain(code, status.error(), status.finding());
  std::_Exit(code & 0xFF);
}

void StackOverflowStop() {
  char report[kFailureReportSize];
  std::size_t size =
      FormatFailureReport(status_code::kNoStack, console_locations::kStackOverflow.where, report);
  WriteAll(STDOUT_FILENO, {report, size});
  Explain(status_code::kNoStack, 0, nullptr);
  _exit(status_code::kNoStack);
}

std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]) {
  FixedLine line(out);
  line.Put("Runtime error ");
  line.PutDecimal(static_cast<unsigned>(code) & 0xFF, 3);
  line.Put(" at ");
  line.PutHex(where.segment, 4);
  line.Put(":");
  line.PutHex(where.offset, 4);
  line.Put(".");
  return line.End();
}

std::size_t FormatFailureExplanation(int code, int error, const char* finding,
                                     const FailureSubject& subject,
                                     char (&out)[kFailureExplanationSize]) {
  // The code as the report shows it.
  int shown = code & 0xFF;
  FixedLine line(out);
  line.Put(subject.program != nullptr ? subject.program : ProgramName());
  line.Put(": ");
  switch (shown) {
    case status_code::kNoStack:
      line.Put("out of stack");
      break;
    case status_code::kNoMemory:
      line.Put("out of memory");
      if (subject.keys_in_tree != nullptr) {
        std::uint64_t keys = *subject.keys_in_tree;
        line.Put(" after ");
        PutGrouped(line, keys, ',');
        line.Put(" ");
        line.Put(keys == 1 ? subject.key_singular : subject.key_plural);
      }
      break;
    default:
      // A failed operation on the data file.
      if (subject.data_file != nullptr) {
        line.Put(subject.data_file);
        line.Put(": ");
      }
      if (finding != nullptr) {
        line.Put(finding);
      } else if (shown == status_code::kShortRead) {
        line.Put("ends inside a record");
      } else if (error != 0 && CodeOfErrno(error) == shown) {
        PutErrorText(line, error);
      } else {
        line.Put("failed with code ");
        line.PutDecimal(static_cast<std::uint64_t>(shown));
      }
  }
  return line.End();
}

void StopOnUncaughtException() {
  if (NoMemoryWasThrown()) {
    FailureStop(Status::OfCode(status_code::kNoMemory), console_locations::kUncaught);
  }
  RunRelease();
  std::abort();
}
