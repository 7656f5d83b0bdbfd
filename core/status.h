#pragma once

/// The codes with which a program stops on a failure, and 0 for none: the
/// failure codes of file operations, and those of running out of stack
/// and memory. Each is the exit status of its stop.
namespace status_code {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoHandle = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kShortRead = 100;
inline constexpr int kDeviceFailures = 150;  // and up: 150 plus the device's own number
inline constexpr int kDeviceFailure = 162;   // a device that failed as a whole (EIO)
inline constexpr int kNoStack = 202;
inline constexpr int kNoMemory = 203;
}  // namespace status_code

/// Turns the system's error number (errno, or one of the system's own that
/// an errno stands for: system_error.h) into a failure code: the codes
/// above where the error has one of their meanings, any other unchanged,
/// as the system numbers it.
int CodeOfErrno(int error);

/// What an operation leaves: ok, or the code with which the program stops
/// and what caused it, for the line that explains the stop. Plain code
/// (the readers, the trees) returns one; the console's CheckIo looks at it.
/// The cause is the errno of a failed system call, or what a reader found
/// wrong with its file itself in a user's words ("holds no record"), or
/// neither (a partial record, no memory).
class Status {
 public:
  /// Ok.
  constexpr Status() = default;
  /// A failure with code and no cause behind it.
  static constexpr Status OfCode(int code) { return Status(code, 0, nullptr); }
  /// A system call that failed with error.
  static Status OfFailedCall(int error) { return Status(CodeOfErrno(error), error, nullptr); }
  /// A failure with code that the reader found in its file, where no
  /// system call failed; finding is a text that lives as long as the program.
  static constexpr Status OfFinding(int code, const char* finding) {
    return Status(code, 0, finding);
  }

  constexpr bool ok() const { return code_ == status_code::kOk; }
  constexpr int code() const { return code_; }
  /// The errno behind the code; 0 when no system call failed.
  constexpr int error() const { return error_; }
  /// What the reader found; nullptr when it found nothing.
  constexpr const char* finding() const { return finding_; }

 private:
  constexpr Status(int code, int error, const char* finding)
      : code_(code), error_(error), finding_(finding) {}

  int code_ = status_code::kOk;
  int error_ = 0;
  const char* finding_ = nullptr;
};
