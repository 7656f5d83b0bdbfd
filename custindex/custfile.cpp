#include "custfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "close_file.h"
#include "data_file.h"
#include "file_times.h"
#include "file_wait.h"
#include "read_on.h"
#include "status.h"
#include "system_error.h"

namespace {

// What the line that explains a failure says for the customer file's own
// findings (after "custindex: CUST.DAT: "); the other short read is a
// partial record, said as such.
constexpr char kReadOnly[] = "opened for reading and writing, and the file is read-only";
constexpr char kNotThisUsers[] = "opened for reading and writing, and this user may not write it";
constexpr char kNoRecord[] = "holds no record";

// A file with no write permission for anyone is read-only.
bool ReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

CustomerFile::~CustomerFile() {
  if (fd_ >= 0) close(fd_);
}

Status CustomerFile::Open(const char* path) {
  int fd = RetryInterrupted([path] { return OpenDataFile(path, true); }, FileWait::kMayNotEnd);
  if (fd < 0) {
    int error = errno;
    // Refused for writing, though it may be read: the line that explains
    // the failure says why, the file being read-only (no one may write it)
    // or one that some may write, but not this user (the system's own
    // access denied among them). A folder in its place is none of those.
    struct stat info {};
    if (MeaningOfErrno(error).nearest == EACCES && MayReadFile(path) && stat(path, &info) == 0 &&
        S_ISREG(info.st_mode)) {
      return Status::OfFinding(status_code::kAccessDenied,
                               ReadOnly(info) ? kReadOnly : kNotThisUsers);
    }
    return Status::OfFailedCall(error);
  }
  // A file with no write permission at all is read-only, and refused as
  // such even for root, whom the kernel would let write it: with the code
  // the kernel gives everyone else.
  struct stat info {};
  if (fstat(fd, &info) == 0 && ReadOnly(info)) {
    close(fd);
    return Status::OfFinding(status_code::kAccessDenied, kReadOnly);
  }
  fd_ = fd;
  position_ = 0;
  known_size_ = 0;
  block_start_ = 0;
  block_size_ = 0;
  DropKept();
  // Taken before the first read: any change after it shows in a later stamp.
  stamp_ = ReadStamp();
  return Status();
}

Status CustomerFile::ReadNext(CustomerRecord& record) {
  unsigned char bytes[kCustomerRecordSize];
  // Most records lie whole inside a kept block.
  auto [number, offset] = PlaceOf(position_);
  if (IsKept(number) && offset + kCustomerRecordSize <= kept_size_[number]) {
    DecodeCustomerRecord(kept_[number].get() + offset, record);
    position_ += static_cast<std::int64_t>(kCustomerRecordSize);
    return Status();
  }
  std::size_t got = 0;
  while (got < kCustomerRecordSize) {
    std::int64_t at = position_ + static_cast<std::int64_t>(got);
    Status status;
    std::size_t kept = FromKept(at, bytes + got, kCustomerRecordSize - got, status);
    if (status.code() == status_code::kShortRead) break;
    if (!status.ok()) return status;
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
    ReadOnResult read = ReadOn(fd_, block_, want, at);
    block_start_ = at;
    block_size_ = read.got;
    if (read.got == 0 && read.error != 0) return Status::OfFailedCall(read.error);
    if (read.got == 0) break;
  }
  bool empty = got == 0 && position_ == 0;
  position_ += static_cast<std::int64_t>(kCustomerRecordSize);
  if (empty) return Status::OfFinding(status_code::kShortRead, kNoRecord);
  if (got < kCustomerRecordSize) return Status::OfCode(status_code::kShortRead);
  DecodeCustomerRecord(bytes, record);
  return Status();
}

std::size_t CustomerFile::FromKept(std::int64_t at, unsigned char* out, std::size_t want,
                                   Status& status) {
  auto [number, offset] = PlaceOf(at);
  bool have = IsKept(number);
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
    // The block's offset in 64 bits: on a 32-bit system a size_t product
    // would wrap past 4 GiB.
    ReadOnResult read = ReadOn(fd_, kept_[number].get(), kBlock,
                               static_cast<std::int64_t>(number) * std::int64_t{kBlock});
    kept_size_[number] = read.got;
    if (offset >= kept_size_[number]) {
      status = read.error != 0 ? Status::OfFailedCall(read.error)
                               : Status::OfCode(status_code::kShortRead);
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

Status CustomerFile::ReadRecords(const std::int64_t* numbers, std::size_t count,
                                 CustomerRecord* records, std::size_t& read) {
  DropKeptIfChanged();
  for (read = 0; read < count; ++read) {
    position_ = numbers[read] * static_cast<std::int64_t>(kCustomerRecordSize);
    Status status = ReadNext(records[read]);
    if (!status.ok()) return status;
  }
  return Status();
}

CustomerFile::BlockPlace CustomerFile::PlaceOf(std::int64_t at) {
  return {static_cast<std::size_t>(at / static_cast<std::int64_t>(kBlock)),
          static_cast<std::size_t>(at % static_cast<std::int64_t>(kBlock))};
}

CustomerFile::Stamp CustomerFile::ReadStamp() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return Stamp{};
  return {info.st_size, ModificationTimeNs(info), ChangeTimeNs(info)};
}

void CustomerFile::DropKeptIfChanged() {
  Stamp now = ReadStamp();
  if (now.size >= 0 && now == stamp_) return;
  DropKept();
  block_size_ = 0;
  stamp_ = now;
}

void CustomerFile::DropKept() {
  kept_.clear();
  kept_size_.clear();
  kept_count_ = 0;
}

Status CustomerFile::Close() {
  int fd = fd_;
  fd_ = -1;
  block_size_ = 0;
  DropKept();
  if (int error = CloseFile(fd)) return Status::OfFailedCall(error);
  return Status();
}
