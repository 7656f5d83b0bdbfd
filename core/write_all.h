#pragma once

#include <cstddef>
#include <string_view>

/// Writes all of bytes to fd, trying again when a signal interrupts. Safe
/// in a signal handler and after memory ran out: no allocation, no locks.
/// A descriptor in non-blocking mode is waited on for room, at most
/// room_wait_ms each time (-1: as long as it takes); a wait that runs out
/// gives up with EAGAIN. Returns 0, or the error number of the failure (a
/// write that makes no progress is ENOSPC).
int WriteAll(int fd, std::string_view bytes, int room_wait_ms = -1);
