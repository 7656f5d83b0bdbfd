#include "wordlist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "close_file.h"
#include "data_file.h"
#include "descriptor_io.h"
#include "file_wait.h"
#include "line_end.h"
#include "processor.h"
#include "sequential_read.h"
#include "status.h"

namespace {

// One bit for each byte of the 64 at block that is a CR, bit i for byte i.
std::uint64_t CarriageReturnBits(const unsigned char* block) {
  return BitsOfByte(block, kCarriageReturn);
}

// A FIFO or a device that has bytes waiting gives them at once: only a read
// that would wait is one that may not end.
FileWait ReadWait(int fd, FileWait wait) {
  return wait == FileWait::kMayNotEnd && DataReadyNow(fd) ? FileWait::kBrief : wait;
}

}  // namespace

WordListFile::~WordListFile() {
  if (fd_ >= 0) close(fd_);
}

Status WordListFile::Open(const char* path) {
  int fd = RetryInterrupted([path] { return OpenDataFile(path, false); }, FileWait::kMayNotEnd);
  if (fd < 0) return Status::OfFailedCall(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return Status::OfFailedCall(error);
  }
  AdviseSequentialRead(fd);
  fd_ = fd;
  // A plain file's read ends by itself; a FIFO's or a device's may not.
  reads_wait_ = S_ISREG(info.st_mode) ? FileWait::kBrief : FileWait::kMayNotEnd;
  next_ = filled_ = marked_ = 0;
  at_file_end_ = false;
  return Status();
}

Status WordListFile::Refill(int& byte) {
  byte = kEndOfData;
  next_ = filled_ = marked_ = 0;
  if (at_file_end_) return Status();
  // A load that never ends (a list that is endless, or huge) still ends
  // at once on Ctrl-Break.
  ActOnPendingBreak();
  long long n = RetryInterrupted([this] { return ReadDescriptor(fd_, buffer_, kBufferSize); },
                                 ReadWait(fd_, reads_wait_));
  if (n < 0) return Status::OfFailedCall(errno);
  if (n == 0) {
    at_file_end_ = true;
    return Status();
  }
  filled_ = static_cast<std::size_t>(n);
  MarkLineEnds();
  byte = buffer_[0];
  return Status();
}

void WordListFile::MarkLineEnds() {
  const void* end = std::memchr(buffer_, kEndOfData, filled_);
  marked_ = end == nullptr
                ? filled_
                : static_cast<std::size_t>(static_cast<const unsigned char*>(end) - buffer_);
  std::size_t blocks = (marked_ + 63) / 64;
  for (std::size_t block = 0; block < blocks; ++block) {
    line_ends_[block] = CarriageReturnBits(buffer_ + 64 * block);
  }
  // The last block's bits past the end of the data are none of its CRs.
  if (marked_ % 64 != 0) line_ends_[blocks - 1] &= (std::uint64_t{1} << (marked_ % 64)) - 1;
}

Status WordListFile::ReadWordLine(Str10& word) {
  word = Str10();
  int byte;
  for (;;) {
    if (Status status = Peek(byte); !status.ok()) return status;
    if (byte == kCarriageReturn || byte == kEndOfData) break;
    ++next_;
    if (word.Append(static_cast<unsigned char>(byte))) break;
  }
  return SkipRestOfLine();
}

std::size_t WordListFile::ReadBufferedWords(Str10* words, std::size_t most) {
  // Lines are found from the marks of their CRs, taken in turn from the
  // marks: finding the next line waits on nothing but clearing a bit, so
  // that the work of neighbouring lines overlaps.
  std::size_t start = next_;
  std::size_t taken = 0;
  if (start >= marked_) return 0;
  std::size_t block = start / 64;
  std::uint64_t ends = line_ends_[block] & (~std::uint64_t{0} << (start % 64));
  while (taken < most) {
    while (ends == 0) {
      if (64 * ++block >= marked_) {
        next_ = start;
        return taken;
      }
      ends = line_ends_[block];
    }
    std::size_t cr = 64 * block + static_cast<std::size_t>(std::countr_zero(ends));
    ends &= ends - 1;
    // Whether an LF follows a CR at the buffer's end is the next read's.
    if (cr + 1 == filled_) break;
    words[taken++].AssignField(buffer_ + start, std::min(cr - start, Str10::kCapacity));
    start = cr + 1 + (buffer_[cr + 1] == kLineFeed ? 1 : 0);
  }
  next_ = start;
  return taken;
}

Status WordListFile::SkipRestOfLine() {
  // A long line is skipped a buffer at a time, searching for the bytes
  // that end it.
  int byte;
  for (;;) {
    if (Status status = Peek(byte); !status.ok()) return status;
    if (byte == kEndOfData) break;
    if (byte != kCarriageReturn) {
      next_ = LineEndOrDataEnd();
      continue;
    }
    ++next_;
    if (Status status = Peek(byte); !status.ok()) return status;
    if (byte == kLineFeed) ++next_;
    break;
  }
  return Status();
}

std::size_t WordListFile::LineEndOrDataEnd() const {
  const unsigned char* start = buffer_ + next_;
  std::size_t size = filled_ - next_;
  const void* cr = std::memchr(start, kCarriageReturn, size);
  std::size_t until = cr == nullptr
                          ? size
                          : static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - start);
  const void* end = std::memchr(start, kEndOfData, until);
  if (end != nullptr)
    until = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - start);
  return next_ + until;
}

Status WordListFile::AtEndOfWords(bool& at_end) {
  int byte;
  Status status = Peek(byte);
  at_end = byte == kEndOfData;
  return status;
}

Status WordListFile::Close() {
  int fd = fd_;
  fd_ = -1;
  if (int error = CloseFile(fd)) return Status::OfFailedCall(error);
  return Status();
}
