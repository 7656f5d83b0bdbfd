#pragma once

#include <windows.h>

#include <string>

/// A new file under a temporary name beside the file it is to replace,
/// that the system itself deletes if the process ends before it is put in
/// place: it is marked for deletion from the moment it is made, and the
/// mark is taken off only as it is placed. So Ctrl-C, Ctrl-Break, the
/// console window's close, a logoff or a kill while it is written leave
/// nothing behind, and no handler of ours runs on the thread on which the
/// system delivers those events. Only the placing itself, which takes the
/// mark off, holds them (HeldControlEvents) for the moment it takes: a
/// Ctrl-C or a Ctrl-Break ends the process once the file is placed or gone,
/// as it would have; a close, a logoff or a shutdown waits for that.
/// Each call answers 0 or the system's error number. One at a time.
class DeletePendingTempFile {
 public:
  /// Makes the file in folder (ending in a path separator or not).
  DWORD Make(const std::wstring& folder);
  /// The handle to write it on.
  HANDLE handle() const { return handle_; }
  /// Flushes what was written to the disk and puts it in place of target:
  /// by ReplaceFileW when target exists (the
  /// replaced file's attributes and rights are kept), by MoveFileExW with
  /// MOVEFILE_WRITE_THROUGH when there is none. When that fails, the file
  /// is deleted and target is as it was.
  DWORD PlaceAt(const std::wstring& target, bool exists);
  /// Closes it, if it was not placed: the system deletes it.
  ~DeletePendingTempFile();

  /// Its name, while it is made and not yet placed.
  const std::wstring& path() const { return path_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring path_;
};

/// For as long as it lives, the console's control events wait: a Ctrl-C or
/// a Ctrl-Break is noted in one flag (from the system's thread, which
/// returns at once) and, when it goes, ends the process as the system's own
/// handling would have (STATUS_CONTROL_C_EXIT); a close, a logoff or a
/// shutdown keeps the system's thread until then, and the system then ends
/// the process. A process that ignores Ctrl-C is given none.
class HeldControlEvents {
 public:
  HeldControlEvents();
  ~HeldControlEvents();
  HeldControlEvents(const HeldControlEvents&) = delete;
  HeldControlEvents& operator=(const HeldControlEvents&) = delete;
};

/// The handler that HeldControlEvents registers, as the system calls it
/// for event on its own thread; for the tests.
BOOL WINAPI HoldControlEvent(DWORD event);
