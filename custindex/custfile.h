#pragma once

#include <cstddef>
#include <cstdint>

#include "str10.h"

/// One customer record in memory.
struct CustomerRecord {
  Str10 name;
  std::int16_t account = 0;
};

/// CUST.DAT is a plain sequence of 13-byte records: a name length (0 to
/// 10), ten name bytes of which the first name-length count, and a signed
/// 16-bit account number, low byte first. Record n starts at byte 13 * n.
inline constexpr std::size_t kCustomerRecordSize = 13;

/// Decodes one record. A name length above 10 shows all ten name bytes,
/// the most a record holds.
CustomerRecord DecodeCustomerRecord(const unsigned char (&bytes)[kCustomerRecordSize]);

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
