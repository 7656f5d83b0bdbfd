#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "program_info.h"  // Complain, QuoteBytes, kMostQuoted
#include "write_all.h"     // WriteAll, for whole writes

/// Whole reads and writes on a file descriptor for the custdat command,
/// with interrupted calls tried again. Each answers 0 or the error number.

/// Reads everything up to the end into text.
int ReadAll(int fd, std::string& text);

/// The name custdat's messages begin with.
inline constexpr std::string_view kCustdat = "custdat";

/// Writes "custdat: MESSAGE" as one line on standard error (Complain);
/// answers 1, the status of a failed command.
int ReportFailure(std::string_view message);

/// A name (a file's, an argument) as a message quotes it: in single quotes,
/// escaped as every message escapes (QuoteBytes), so that no byte of it can
/// act on the terminal that shows the message; longer than `most` bytes, it
/// ends after the bytes that fit, with "...". A file's name is quoted
/// whole, for the user to find it by.
std::string Quoted(std::string_view name, std::size_t most = std::string_view::npos);

/// Text for a descriptor, written in large pieces; the first failure is
/// kept and nothing more is written after it.
class OutputStream {
 public:
  explicit OutputStream(int fd) : fd_(fd) {}
  void Add(std::string_view text);
  /// Writes what is held; 0 or the first error number.
  int Finish();

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  int fd_;
  int error_ = 0;
  std::string held_;
};
