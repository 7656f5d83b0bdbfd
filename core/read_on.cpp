#include "read_on.h"

#include <cerrno>

#include "descriptor_io.h"
#include "file_wait.h"

ReadOnResult ReadOn(int fd, unsigned char* into, std::size_t want, std::int64_t at) {
  ReadOnResult result{0, 0};
  while (result.got < want) {
    ActOnPendingBreak();
    unsigned char* rest = into + result.got;
    std::size_t size = want - result.got;
    // A read at a position is of a file that can seek, which ends by
    // itself; one at the descriptor's position may be of a FIFO.
    long long n = RetryInterrupted(
        [&] {
          return at == kAtDescriptorPosition
                     ? ReadDescriptor(fd, rest, size)
                     : ReadAtOffset(fd, rest, size, at + static_cast<std::int64_t>(result.got));
        },
        at == kAtDescriptorPosition ? FileWait::kMayNotEnd : FileWait::kBrief);
    if (n < 0) result.error = errno;
    if (n <= 0) break;
    result.got += static_cast<std::size_t>(n);
  }
  return result;
}
