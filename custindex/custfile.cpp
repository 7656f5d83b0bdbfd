#include "custfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "file_times.h"
#include "file_wait.h"
#include "status.h"

namespace {

// What the line that explains a failure says for the customer file's own
// findings (after "custindex: CUST.DAT: "); the other short read is a
// partial record, said as such.
constexpr char kReadOnly[] = "opened for reading and writing, and the file is read-only";
constexpr char kNoRecord[] = "holds no record";

// Reads up to want bytes at offset at, reading on after a read that gives
// fewer: only a read that gives none is the file's end. A file on a
// failing device returns what it could before the fault, and the fault
// only on the next read. Returns the bytes read; error is the errno of a
// read that failed after them, 0 when none did.
std::size_t ReadOn(int fd, unsigned char* into, std::size_t want, std::int64_t at, int& error) {
  std::size_t got = 0;
  error = 0;
  while (got < want) {
    ActOnPendingBreak();
    ssize_t n = RetryInterrupted([&] {
      return pread(fd, into + got, want - got, static_cast<off_t>(at) + static_cast<off_t>(got));
    });
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace

CustomerFile::~CustomerFile() {
  if (fd_ >= 0) close(fd_);
}

int CustomerFile::Open(const char* path) {
  int fd = RetryInterrupted([path] { return open(path, O_RDWR | O_CLOEXEC | O_NOCTTY); });
  if (fd < 0) {
    int error = errno;
    // Refused for writing, though it may be read: the file is read-only to
    // us, and the line that explains the failure says so.
    if (error == EACCES && faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0) {
      return StatusOfFinding(io_status::kAccessDenied, kReadOnly);
    }
    return StatusOfFailedCall(error);
  }
  // A file with no write permission at all is read-only, and refused as
  // such even for root, whom the kernel would let write it: with the code
  // the kernel gives everyone else.
  struct stat info {};
  if (fstat(fd, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    close(fd);
    return StatusOfFinding(io_status::kAccessDenied, kReadOnly);
  }
  fd_ = fd;
  position_ = 0;
  known_size_ = 0;
  block_start_ = 0;
  block_size_ = 0;
  DropKept();
  // Taken before the first read: any change after it shows in a later stamp.
  if (!TakeStamp(stamp_)) stamp_ = Stamp{};
  return io_status::kOk;
}

int CustomerFile::ReadNext(CustomerRecord& record) {
  unsigned char bytes[kCustomerRecordSize];
  // Most records lie whole inside a kept block.
  auto number = static_cast<std::size_t>(position_ / static_cast<std::int64_t>(kBlock));
  auto offset = static_cast<std::size_t>(position_ % static_cast<std::int64_t>(kBlock));
  if (number < kept_.size() && kept_[number] &&
      offset + kCustomerRecordSize <= kept_size_[number]) {
    DecodeCustomerRecord(kept_[number].get() + offset, record);
    position_ += static_cast<std::int64_t>(kCustomerRecordSize);
    return io_status::kOk;
  }
  std::size_t got = 0;
  while (got < kCustomerRecordSize) {
    std::int64_t at = position_ + static_cast<std::int64_t>(got);
    int status = io_status::kOk;
    std::size_t kept = FromKept(at, bytes + got, kCustomerRecordSize - got, status);
    if (status == io_status::kShortRead) break;
    if (status != io_status::kOk) return status;
    if (kept != 0) {
      got += kept;
      continue;
    }
    std::int64_t block_end = block_start_ + static_cast<std::int64_t>(block_size_);
    if (at >= block_start_ && at < block_end) {
      std::size_t in_block = static_cast<std::size_t>(at - block_start_);
      std::size_t take = std::min(kCustomerRecordSize - got, block_size_ - in_block);
      std::memcpy(bytes + got, block_ + in_block, take);
      got += take;
      continue;
    }
    std::size_t want = at == block_end ? kBlock : kJumpBlock;
    int error = 0;
    std::size_t n = ReadOn(fd_, block_, want, at, error);
    block_start_ = at;
    block_size_ = n;
    if (n == 0 && error != 0) return StatusOfFailedCall(error);
    if (n == 0) break;
  }
  bool empty = got == 0 && position_ == 0;
  position_ += static_cast<std::int64_t>(kCustomerRecordSize);
  if (empty) return StatusOfFinding(io_status::kShortRead, kNoRecord);
  if (got < kCustomerRecordSize) return io_status::kShortRead;
  DecodeCustomerRecord(bytes, record);
  return io_status::kOk;
}

std::size_t CustomerFile::FromKept(std::int64_t at, unsigned char* out, std::size_t want,
                                   int& status) {
  auto number = static_cast<std::size_t>(at / static_cast<std::int64_t>(kBlock));
  auto offset = static_cast<std::size_t>(at % static_cast<std::int64_t>(kBlock));
  bool have = number < kept_.size() && kept_[number];
  if (!have || offset >= kept_size_[number]) {
    if (!have) {
      if (kept_count_ >= kMostKeptBlocks) return 0;
      try {
        if (number >= kept_.size()) {
          kept_.resize(number + 1);
          kept_size_.resize(number + 1);
        }
      } catch (const std::bad_alloc&) {
        return 0;  // read through the one block instead
      }
      kept_[number].reset(new (std::nothrow) unsigned char[kBlock]);
      if (!kept_[number]) return 0;
      ++kept_count_;
    }
    // A block kept short at the file's end is read again: the file may have
    // grown. One kept short by a failed read fails again when read past.
    int error = 0;
    kept_size_[number] =
        ReadOn(fd_, kept_[number].get(), kBlock, static_cast<std::int64_t>(number * kBlock), error);
    if (offset >= kept_size_[number]) {
      status = error != 0 ? StatusOfFailedCall(error) : io_status::kShortRead;
      return 0;
    }
  }
  std::size_t take = std::min(want, kept_size_[number] - offset);
  std::memcpy(out, kept_[number].get() + offset, take);
  return take;
}

bool CustomerFile::AtEnd() {
  if (position_ < known_size_) return false;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return false;
  known_size_ = info.st_size;
  return position_ >= known_size_;
}

int CustomerFile::SeekRecord(std::int64_t n) {
  if (n < 0) return StatusOfFailedCall(EINVAL);
  position_ = n * static_cast<std::int64_t>(kCustomerRecordSize);
  return io_status::kOk;
}

bool CustomerFile::TakeStamp(Stamp& stamp) const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return false;
  stamp = {info.st_size, ModificationTimeNs(info), ChangeTimeNs(info)};
  return true;
}

bool CustomerFile::Unchanged() {
  Stamp now;
  if (TakeStamp(now) && now == stamp_) return true;
  DropKept();
  block_size_ = 0;
  stamp_ = now;
  return false;
}

void CustomerFile::DropKept() {
  kept_.clear();
  kept_size_.clear();
  kept_count_ = 0;
}

int CustomerFile::Close() {
  int fd = fd_;
  fd_ = -1;
  block_size_ = 0;
  DropKept();
  // Closed even when a signal interrupted the close (Linux): no failure.
  if (close(fd) != 0 && errno != EINTR) return StatusOfFailedCall(errno);
  return io_status::kOk;
}
