/*
 * Fills the buffer by repeated reads until want bytes have come, a read gives none, or one fails;
 * bytes already read are kept beside the error.
 */
#include "read_on.h"

#include <unistd.h>

#include <cerrno>

#include "file_wait.h"

ReadOnResult ReadOn(int fd, unsigned char* into, std::size_t want, std::int64_t at) {
  ReadOnResult result{0, 0};
  while (result.got < want) {
    ActOnPendingBreak();
    unsigned char* rest = into + result.got;
    std::size_t size = want - result.got;
    ssize_t n = RetryInterrupted([&] {
      // With at 100 and 30 bytes got, pread continues at 130.
      return at == kAtDescriptorPosition
                 ? read(fd, rest, size)
                 : pread(fd, rest, size, static_cast<off_t>(at) + static_cast<off_t>(result.got));
    });
    if (n < 0) result.error = errno;
    if (n <= 0) break;
    result.got += static_cast<std::size_t>(n);
  }
  return result;
}
