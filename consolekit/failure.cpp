// The single failure path: every non-zero status ends here.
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
#include "error_text.h"
#include "program_name.h"
#include "write_all.h"

namespace {

void (*g_release)() = nullptr;

void RunRelease() {
  if (g_release != nullptr) g_release();
}

void Put(std::string_view text, char* out, std::size_t& n) {
  for (char c : text) out[n++] = c;
}

void PutHex4(unsigned value, char* out, std::size_t& n) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out[n++] = kDigits[(value >> shift) & 0xF];
}

// A line of fixed room that cuts what does not fit, keeping one byte for
// its line end.
class LineOut {
 public:
  LineOut(char* out, std::size_t room) : out_(out), room_(room - 1) {}

  void Put(std::string_view text) {
    for (char c : text) {
      if (n_ < room_) out_[n_++] = c;
    }
  }
  // In decimal; with a separator, the digits grouped by three.
  void PutNumber(std::uint64_t value, char separator = 0) {
    char digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i) {
      Put({&digits[i], 1});
      if (separator != 0 && i > 0 && i % 3 == 0) Put({&separator, 1});
    }
  }
  // The C library's description of an error, untranslated, without the
  // allocation or the locale of strerror.
  void PutErrorText(int error) {
    char room[128];
    if (const char* text = ErrorText(error, room, sizeof room)) {
      Put(text);
    } else {
      Put("error ");
      PutNumber(static_cast<std::uint64_t>(error));
    }
  }
  std::size_t End() {
    out_[n_++] = '\n';
    return n_;
  }

 private:
  char* out_;
  std::size_t room_;
  std::size_t n_ = 0;
};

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

void CheckIo(int status, const FailurePlace& place) {
  if (status != 0) FailureStop(status, place);
}

void SetReleaseBeforeStop(void (*release)()) { g_release = release; }

void SetFailureSubject(const FailureSubject& subject) { g_subject = subject; }

void FailureStop(int code, const FailurePlace& place) {
  RunRelease();
  char report[kFailureReportSize];
  std::size_t size = FormatFailureReport(code, place.where, report);
  // Standard output may be closed, full or a closed pipe: the exit status
  // carries the code all the same.
  WriteAll(STDOUT_FILENO, {report, size});
  Explain(code, LatestFailedCallError(), LatestFinding(code));
  std::_Exit(code & 0xFF);
}

void StackOverflowStop() {
  char report[kFailureReportSize];
  std::size_t size =
      FormatFailureReport(io_status::kNoStack, console_locations::kStackOverflow.where, report);
  WriteAll(STDOUT_FILENO, {report, size});
  Explain(io_status::kNoStack, 0, nullptr);
  _exit(io_status::kNoStack);
}

std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]) {
  unsigned byte = static_cast<unsigned>(code) & 0xFF;
  std::size_t n = 0;
  Put("Runtime error ", out, n);
  out[n++] = static_cast<char>('0' + byte / 100);
  out[n++] = static_cast<char>('0' + byte / 10 % 10);
  out[n++] = static_cast<char>('0' + byte % 10);
  Put(" at ", out, n);
  PutHex4(where.segment, out, n);
  out[n++] = ':';
  PutHex4(where.offset, out, n);
  Put(".\n", out, n);
  return n;
}

std::size_t FormatFailureExplanation(int code, int error, const char* finding,
                                     const FailureSubject& subject,
                                     char (&out)[kFailureExplanationSize]) {
  // The code as the report shows it.
  int shown = code & 0xFF;
  LineOut line(out, kFailureExplanationSize);
  line.Put(subject.program != nullptr ? subject.program : ProgramName());
  line.Put(": ");
  switch (shown) {
    case io_status::kNoStack:
      line.Put("out of stack");
      break;
    case io_status::kNoMemory:
      line.Put("out of memory");
      if (subject.made != nullptr) {
        std::uint64_t made = subject.made();
        line.Put(" after ");
        line.PutNumber(made, ',');
        line.Put(" ");
        line.Put(made == 1 ? subject.made_one : subject.made_many);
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
      } else if (shown == io_status::kShortRead) {
        line.Put("ends inside a record");
      } else if (error != 0 && StatusFromErrno(error) == shown) {
        line.PutErrorText(error);
      } else {
        line.Put("failed with code ");
        line.PutNumber(static_cast<std::uint64_t>(shown));
      }
  }
  return line.End();
}

void StopOnUncaughtException() {
  if (NoMemoryWasThrown()) FailureStop(io_status::kNoMemory, console_locations::kUncaught);
  RunRelease();
  std::abort();
}
