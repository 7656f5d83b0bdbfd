/*
 * Loops over partial writes, shrinking the view by what each one took, and waits only when a
 * non-blocking descriptor is full.
 */
#include "write_all.h"

#include <unistd.h>

#include <cerrno>

#include "descriptor_wait.h"

int WriteAll(int fd, std::string_view bytes, int room_wait_ms) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // 1500 ms becomes 1 s and 500,000,000 ns; a negative wait passes no limit.
    timespec limit{room_wait_ms / 1000, (room_wait_ms % 1000) * 1'000'000L};
    int ready = WaitForDescriptorOrSignal(fd, Readiness::kToWrite, -1,
                                          room_wait_ms < 0 ? nullptr : &limit, nullptr);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready == 0) return EAGAIN;
  }
  return 0;
}
