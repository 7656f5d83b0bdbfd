/*
 * Writes in a loop, dropping the bytes each call took from the front of the view, until none are
 * left or an error ends it.
 */
#include "write_all.h"

#include <cerrno>

#include "descriptor_io.h"
#include "descriptor_room.h"

int WriteAll(int fd, std::string_view bytes, int room_wait_ms) {
  while (!bytes.empty()) {
    long long n = WriteDescriptor(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    int ready = WaitForRoomToWrite(fd, room_wait_ms);
    // An interrupted wait goes back to writing, and the next wait gets the full room_wait_ms
    // again.
    if (ready < 0 && errno != EINTR) return errno;
    if (ready == 0) return EAGAIN;
  }
  return 0;
}
