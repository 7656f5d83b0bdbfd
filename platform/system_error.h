#pragma once

#include <cstddef>

/// The errors of the system's own calls, where the system numbers them
/// apart from errno (Windows' GetLastError). A call of the seam that fails
/// with one leaves in errno a number that stands for it, above every errno
/// of the C library, so that the failure's code and its words are the
/// system's own rather than those of the nearest errno. Where errno is the
/// system's own number, it stands for itself.

/// The errno that stands for the system's error number error.
int ErrnoOfSystemError(unsigned long error);

/// What an errno stands for.
struct ErrnoMeaning {
  /// The C library's errno of the same meaning, where one has it
  /// (ERROR_FILE_NOT_FOUND's ENOENT); the errno itself when it is the C
  /// library's; 0 for a system error that no errno means.
  int nearest;
  /// The system's own number behind it; 0 when it is the C library's.
  unsigned long system;
  /// For a device that failed, the device's own number of the failure (0
  /// write-protected, 2 not ready, 12 general failure); -1 for any other.
  int device;
};
ErrnoMeaning MeaningOfErrno(int error);

/// The system's words for an errno that stands for one of its own errors,
/// written into room (on one line, no full stop); nullptr for an errno of
/// the C library. Takes no memory of the heap.
const char* SystemErrorWords(int error, char* room, std::size_t size);
