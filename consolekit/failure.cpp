// The single failure path: every non-zero status ends here.
#include "failure.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string_view>
#include <typeinfo>

#include "console_locations.h"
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

void FailureStop(int code, const FailurePlace& place) {
  RunRelease();
  char report[kFailureReportSize];
  std::size_t size = FormatFailureReport(code, place.where, report);
  // Standard output may be closed, full or a closed pipe: the exit status
  // carries the code all the same.
  WriteAll(STDOUT_FILENO, {report, size});
  std::_Exit(code & 0xFF);
}

void StackOverflowStop() {
  char report[kFailureReportSize];
  std::size_t size =
      FormatFailureReport(io_status::kNoStack, console_locations::kStackOverflow.where, report);
  WriteAll(STDOUT_FILENO, {report, size});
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

void StopOnUncaughtException() {
  if (NoMemoryWasThrown()) FailureStop(io_status::kNoMemory, console_locations::kUncaught);
  RunRelease();
  std::abort();
}
