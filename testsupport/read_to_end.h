#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

/// Everything a descriptor gives until its end (a pipe's writers all gone,
/// a file's last byte), read on where a signal interrupted the read.
inline std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

/// Every byte of the file at path. A file that cannot be opened reads as a
/// line that says so, so that a test never takes a missing file for an
/// empty one.
inline std::string ReadFile(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<cannot open " + path.string() + ": " + std::strerror(errno) + ">";
  std::string bytes = ReadToEnd(fd);
  close(fd);
  return bytes;
}
