#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "customer_record.h"
#include "status.h"

/// The customer file, read in whole records. Every operation returns a
/// status for CheckIo.
///
/// Reads go through blocks of the file kept in memory: each block is read
/// once per opening (the loading reads them all in turn), so that the names
/// of the listing, in any order, cost no further system call. Whether the
/// kept blocks are still the file's is the file's own business: each
/// ReadRecords first compares the file's size and change times with those
/// it had when the blocks were read, and when they differ, drops them, so
/// that the records come from the file as it is then. Past a bound on
/// memory, blocks are no longer kept and a read goes through one block:
/// large while reading on, small after a jump. All is dropped when the
/// file is closed.
class CustomerFile {
 public:
  CustomerFile() = default;
  CustomerFile(const CustomerFile&) = delete;
  CustomerFile& operator=(const CustomerFile&) = delete;
  ~CustomerFile();

  /// Opens for reading and writing (nothing is ever written); the position
  /// becomes 0. A file that may not be written fails with code 5; when it
  /// may be read, found read-only where no one may write it, and not this
  /// user's to write where others may.
  Status Open(const char* path);
  /// Reads the record at the position and moves past it; 100 when fewer
  /// than 13 bytes remain, found to hold no record when the file is empty.
  Status ReadNext(CustomerRecord& record);
  /// True when the position is at or beyond the file's size; false when the
  /// size cannot be had.
  bool AtEnd();
  /// Reads the records numbered numbers[0] to numbers[count - 1] (none
  /// negative) into records, in that order, as ReadNext would after moving
  /// to each, and stops at the first that fails; read is how many were
  /// read. First drops the kept blocks when the file is no longer as they
  /// were read (or its size and times cannot be had).
  Status ReadRecords(const std::int64_t* numbers, std::size_t count, CustomerRecord* records,
                     std::size_t& read);
  Status Close();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kJumpBlock = 512;
  static constexpr std::size_t kMostKeptBlocks = 256;  // 16 MiB

  struct Stamp {
    std::int64_t size = -1;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  // The file's size and times now; a size of -1 when they cannot be had.
  Stamp ReadStamp() const;
  // Drops the kept blocks, and the one block, when the file's stamp is no
  // longer the one taken when they were read, and takes the new one.
  void DropKeptIfChanged();
  void DropKept();
  // The kept block of offset at, and at's place in it.
  struct BlockPlace {
    std::size_t number;
    std::size_t offset;
  };
  static BlockPlace PlaceOf(std::int64_t at);
  bool IsKept(std::size_t number) const { return number < kept_.size() && kept_[number]; }
  // Copies what the kept block holds at offset at, up to want bytes,
  // reading and keeping that block first while the bound allows. Returns
  // the bytes copied; 0 with status 0 when the block is not kept, 0 with
  // the short-read status when the file ends before at.
  std::size_t FromKept(std::int64_t at, unsigned char* out, std::size_t want, Status& status);

  int fd_ = -1;
  std::int64_t position_ = 0;
  std::int64_t known_size_ = 0;
  Stamp stamp_;
  std::vector<std::unique_ptr<unsigned char[]>> kept_;  // by block number
  std::vector<std::size_t> kept_size_;
  std::size_t kept_count_ = 0;
  // The one block that reads go through once no more are kept.
  std::int64_t block_start_ = 0;  // file offset of block_[0]
  std::size_t block_size_ = 0;
  unsigned char block_[kBlock];
};
