/*
 * Reads a descriptor to its end, words failures, and gathers output into pieces for WriteAll.
 */
#include "custdat_io.h"

#include <unistd.h>

#include <cerrno>

#include "file_wait.h"

int ReadAll(int fd, std::string& text) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = RetryInterrupted([&] { return read(fd, buffer, sizeof buffer); });
    if (n < 0) return errno;
    if (n == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

int ReportFailure(std::string_view message) {
  Complain(kCustdat, {message});
  return 1;
}

std::string Quoted(std::string_view name, std::size_t most) {
  return "'" + QuoteBytes(name, most) + "'";
}

void OutputStream::Add(std::string_view text) {
  if (error_ != 0) return;
  held_.append(text);
  // A remainder under 64 KiB stays held until the caller calls Finish.
  if (held_.size() >= kPiece) Finish();
}

int OutputStream::Finish() {
  // After a failure, held text is dropped unwritten and later calls return that first error.
  if (error_ == 0) error_ = WriteAll(fd_, held_);
  held_.clear();
  return error_;
}
