#include "wordlist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "file_wait.h"
#include "failure.h"

namespace {
constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;

// Marks the bytes of word that equal byte (its top bit in each such byte);
// the lowest mark is exact, which is all that finding the first needs.
std::uint64_t Marks(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & (kOnes << 7);
}

// The length of the word at line, of the 16 bytes there: up to the first
// CR or end-of-data byte, at most 10. Eight bytes at a time, without a branch per byte,
// whose misses on words of every length would cost more than the scan.
std::size_t WordLength(const unsigned char* line, unsigned char end_of_data) {
  std::uint64_t halves[2];
  std::memcpy(halves, line, sizeof halves);
  for (std::size_t half = 0; half < 2; ++half) {
    std::uint64_t marks = Marks(halves[half], kCarriageReturn) | Marks(halves[half], end_of_data);
    if (marks != 0) {
      std::size_t at = 8 * half + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
      return std::min(at, Str10::kCapacity);
    }
  }
  return Str10::kCapacity;
}
}  // namespace

WordListFile::~WordListFile() {
  if (fd_ >= 0) close(fd_);
}

int WordListFile::Open(const char* path) {
  int fd = RetryInterrupted([path] { return open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY); });
  if (fd < 0) return StatusFromErrno(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return StatusFromErrno(error);
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = fd;
  next_ = filled_ = 0;
  at_file_end_ = false;
  return io_status::kOk;
}

int WordListFile::Refill(int& byte) {
  byte = kEndOfData;
  next_ = filled_ = 0;
  if (at_file_end_) return io_status::kOk;
  // A load that never ends (a list that is endless, or huge) still ends
  // at once on Ctrl-Break.
  ActOnPendingBreak();
  ssize_t n = RetryInterrupted([this] { return read(fd_, buffer_, kBufferSize); });
  if (n < 0) return StatusFromErrno(errno);
  if (n == 0) {
    at_file_end_ = true;
    return io_status::kOk;
  }
  filled_ = static_cast<std::size_t>(n);
  byte = buffer_[0];
  return io_status::kOk;
}

int WordListFile::ReadWordLine(Str10& word) {
  // Most lines lie whole in the buffer, word and line end: taken at once.
  if (filled_ - next_ >= 2 * sizeof(std::uint64_t)) {
    const unsigned char* line = buffer_ + next_;
    std::size_t length = WordLength(line, kEndOfData);
    word.AssignField(line, length);
    if (line[length] == kCarriageReturn) {
      next_ += length + 1 + (line[length + 1] == kLineFeed ? 1 : 0);
      return io_status::kOk;
    }
    next_ += length;
    if (line[length] == kEndOfData) return io_status::kOk;
    return SkipRestOfLine();
  }
  word = Str10();
  int byte;
  for (;;) {
    if (int status = Peek(byte)) return status;
    if (byte == kCarriageReturn || byte == kEndOfData) break;
    ++next_;
    if (word.Append(static_cast<unsigned char>(byte))) break;
  }
  return SkipRestOfLine();
}

int WordListFile::SkipRestOfLine() {
  // A long line is skipped a buffer at a time, searching for the bytes
  // that end it.
  int byte;
  for (;;) {
    if (int status = Peek(byte)) return status;
    if (byte == kEndOfData) break;
    if (byte != kCarriageReturn) {
      next_ = LineEndOrDataEnd();
      continue;
    }
    ++next_;
    if (int status = Peek(byte)) return status;
    if (byte == kLineFeed) ++next_;
    break;
  }
  return io_status::kOk;
}

std::size_t WordListFile::LineEndOrDataEnd() const {
  const unsigned char* start = buffer_ + next_;
  std::size_t size = filled_ - next_;
  const void* cr = std::memchr(start, kCarriageReturn, size);
  std::size_t until = cr == nullptr ? size : static_cast<const unsigned char*>(cr) - start;
  const void* end = std::memchr(start, kEndOfData, until);
  if (end != nullptr) until = static_cast<const unsigned char*>(end) - start;
  return next_ + until;
}

int WordListFile::AtEndOfWords(bool& at_end) {
  int byte;
  int status = Peek(byte);
  at_end = byte == kEndOfData;
  return status;
}

int WordListFile::Close() {
  int fd = fd_;
  fd_ = -1;
  // Linux has closed the descriptor even when a signal interrupted the
  // close: that is no failure, and closing again could hit another file.
  if (close(fd) != 0 && errno != EINTR) return StatusFromErrno(errno);
  return io_status::kOk;
}
