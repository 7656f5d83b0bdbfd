// The single failure path: every non-zero status ends here.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console.h"
#include "console_release.h"
#include "failure_report.h"

void CheckIo(int status, Location where) {
  if (status != 0) FailureStop(status, where);
}

void FailureStop(int code, Location where) {
  ReleaseConsole();
  char report[kFailureReportSize];
  std::size_t size = FormatFailureReport(code, where, report);
  // Standard output may be closed, full or a closed pipe: the exit status
  // carries the code all the same.
  const char* p = report;
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  std::_Exit(code & 0xFF);
}
