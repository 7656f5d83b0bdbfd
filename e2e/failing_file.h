#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

/// A file that the test serves through FUSE, mounted over a file of the
/// test's own directory, as a file on a failing device reads: its bytes up
/// to a point can be read, and any read at or past that point fails with
/// the given error. A read that reaches across the point comes back short,
/// with the bytes before it; only the next read fails, as the kernel hands
/// the program what the device gave.
///
/// The test speaks the FUSE protocol on /dev/fuse itself, from a process
/// of its own, so that nothing needs installing; the mount lives in a
/// mount namespace of the test's own, which is gone with the test.
class FailingFile {
 public:
  /// Mounts the file at path (made when missing). On failure (no
  /// /dev/fuse, no right to mount) unavailable() says why.
  FailingFile(const std::filesystem::path& path, std::string bytes, std::uint64_t fails_from,
              int error);
  ~FailingFile();
  FailingFile(const FailingFile&) = delete;
  FailingFile& operator=(const FailingFile&) = delete;

  /// Why the file could not be mounted; empty when it is.
  const std::string& unavailable() const { return unavailable_; }

 private:
  std::filesystem::path path_;
  std::string unavailable_;
  pid_t server_ = -1;
  bool mounted_ = false;
};
