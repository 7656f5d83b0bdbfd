#pragma once

#include <cstddef>
#include <cstdint>

/// What ReadOn got: the bytes read, and the errno of a read that failed
/// after them (0 when none did).
struct ReadOnResult {
  std::size_t got;
  int error;
};

/// ReadOn's offset that reads at the descriptor's own position (read, as a
/// pipe needs) rather than at a given one (pread).
inline constexpr std::int64_t kAtDescriptorPosition = -1;

/// Reads up to want bytes into into, from offset at, reading on after a
/// read that gives fewer: only a read that gives none is the file's end. A
/// file on a failing device returns what it could before the fault, and
/// the fault only on the next read. Before every read a pending Ctrl-Break
/// is acted on, and a read that a signal interrupts is tried again.
ReadOnResult ReadOn(int fd, unsigned char* into, std::size_t want, std::int64_t at);
