#pragma once

#include <cstddef>
#include <cstdint>

#include "file_wait.h"
#include "status.h"
#include "str10.h"

/// The word list WORDS.DAT, read as a stream of bytes: a line ends at CR
/// (one LF right after it belongs to the line end), a byte 26 or the end
/// of the file ends the data, and every other byte, an LF on its own
/// included, is a character. The word of a line is its first 10 characters.
///
/// Every operation returns a status for CheckIo.
class WordListFile {
 public:
  WordListFile() = default;
  WordListFile(const WordListFile&) = delete;
  WordListFile& operator=(const WordListFile&) = delete;
  ~WordListFile();

  /// Opens the file read-only. A directory in its place is refused.
  Status Open(const char* path);
  /// Reads one line's word and skips the rest of the line.
  Status ReadWordLine(Str10& word);
  /// Reads the words of up to `most` lines that lie whole in the buffer,
  /// with their line ends, and returns how many: what as many ReadWordLine
  /// calls would give, without a call a line. Reads nothing from the file,
  /// so it cannot fail; 0 when the next line does not end in the buffer
  /// (or the data ends in it), which AtEndOfWords and ReadWordLine then take.
  std::size_t ReadBufferedWords(Str10* words, std::size_t most);
  /// at_end: no byte remains or the next byte is 26. Consumes nothing.
  Status AtEndOfWords(bool& at_end);
  Status Close();

  /// How much of the file one read takes.
  static constexpr std::size_t kBufferSize = 128 * 1024;

 private:
  static constexpr int kEndOfData = 26;

  // The next byte, kEndOfData when none remains.
  Status Peek(int& byte) {
    if (next_ < filled_) {
      byte = buffer_[next_];
      return Status();
    }
    return Refill(byte);
  }
  Status Refill(int& byte);
  // Notes where the fill's CRs lie, up to its first end-of-data byte.
  void MarkLineEnds();
  // Skips what is left of the line, its line end included.
  Status SkipRestOfLine();
  // Where in the buffer the next CR or 26 is; its end when there is none.
  std::size_t LineEndOrDataEnd() const;

  int fd_ = -1;
  FileWait reads_wait_ = FileWait::kBrief;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool at_file_end_ = false;
  std::size_t marked_ = 0;                     // the fill's bytes before its first end-of-data byte
  std::uint64_t line_ends_[kBufferSize / 64];  // bit i of entry b: byte 64b + i is a CR
  // A word's ten bytes are loaded whole wherever it lies: room past the end.
  unsigned char buffer_[kBufferSize + Str10::kCapacity];
};
