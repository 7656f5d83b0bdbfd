#pragma once

#include <cstddef>
#include <cstdint>

#include "customer_record.h"

/// The customer file, read in whole records. Every operation returns a
/// status for CheckIo: 0, or a failure code.
///
/// Reads go through a block of the file kept in memory, so that records
/// next to each other cost one system call: large blocks while reading on,
/// small ones after a jump. The block is dropped when the file is closed.
class CustomerFile {
 public:
  CustomerFile() = default;
  CustomerFile(const CustomerFile&) = delete;
  CustomerFile& operator=(const CustomerFile&) = delete;
  ~CustomerFile();

  /// Opens for reading and writing (nothing is ever written); the position
  /// becomes 0. A file that may not be written fails with code 5.
  int Open(const char* path);
  /// Reads the record at the position and moves past it; 100 when fewer
  /// than 13 bytes remain.
  int ReadNext(CustomerRecord& record);
  /// True when the position is at or beyond the file's size; false when the
  /// size cannot be had.
  bool AtEnd();
  /// Moves to record n.
  int SeekRecord(std::int64_t n);
  int Close();

 private:
  static constexpr std::size_t kReadOnBlock = 64 * 1024;
  static constexpr std::size_t kJumpBlock = 512;

  int fd_ = -1;
  std::int64_t position_ = 0;
  std::int64_t known_size_ = 0;
  std::int64_t block_start_ = 0;  // file offset of block_[0]
  std::size_t block_size_ = 0;
  unsigned char block_[kReadOnBlock];
};
