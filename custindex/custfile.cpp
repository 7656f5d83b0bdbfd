#include "custfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_wait.h"
#include "io_status.h"

CustomerFile::~CustomerFile() {
  if (fd_ >= 0) close(fd_);
}

int CustomerFile::Open(const char* path) {
  int fd = RetryInterrupted([path] { return open(path, O_RDWR | O_CLOEXEC | O_NOCTTY); });
  if (fd < 0) return StatusFromErrno(errno);
  // A file with no write permission at all is read-only, and refused as
  // such even for root, whom the kernel would let write it.
  struct stat info {};
  if (fstat(fd, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    close(fd);
    return StatusFromErrno(EACCES);
  }
  fd_ = fd;
  position_ = 0;
  known_size_ = 0;
  block_start_ = 0;
  block_size_ = 0;
  return io_status::kOk;
}

int CustomerFile::ReadNext(CustomerRecord& record) {
  unsigned char bytes[kCustomerRecordSize];
  std::size_t got = 0;
  while (got < kCustomerRecordSize) {
    std::int64_t at = position_ + static_cast<std::int64_t>(got);
    std::int64_t block_end = block_start_ + static_cast<std::int64_t>(block_size_);
    if (at >= block_start_ && at < block_end) {
      std::size_t offset = static_cast<std::size_t>(at - block_start_);
      std::size_t take = std::min(kCustomerRecordSize - got, block_size_ - offset);
      std::memcpy(bytes + got, block_ + offset, take);
      got += take;
      continue;
    }
    std::size_t want = at == block_end ? kReadOnBlock : kJumpBlock;
    ActOnPendingBreak();
    ssize_t n = RetryInterrupted([&] { return pread(fd_, block_, want, at); });
    if (n < 0) return StatusFromErrno(errno);
    block_start_ = at;
    block_size_ = static_cast<std::size_t>(n);
    if (n == 0) break;
  }
  position_ += static_cast<std::int64_t>(kCustomerRecordSize);
  if (got < kCustomerRecordSize) return io_status::kShortRead;
  record = DecodeCustomerRecord(bytes);
  return io_status::kOk;
}

bool CustomerFile::AtEnd() {
  if (position_ < known_size_) return false;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return false;
  known_size_ = info.st_size;
  return position_ >= known_size_;
}

int CustomerFile::SeekRecord(std::int64_t n) {
  if (n < 0) return StatusFromErrno(EINVAL);
  position_ = n * static_cast<std::int64_t>(kCustomerRecordSize);
  return io_status::kOk;
}

int CustomerFile::Close() {
  int fd = fd_;
  fd_ = -1;
  block_size_ = 0;
  // Closed even when a signal interrupted the close (Linux): no failure.
  if (close(fd) != 0 && errno != EINTR) return StatusFromErrno(errno);
  return io_status::kOk;
}
