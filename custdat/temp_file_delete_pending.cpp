#include "temp_file_delete_pending.h"

namespace {

// The one flag that the system's thread sets for a Ctrl-C or a Ctrl-Break
// held, and the one that tells it the hold is over: both only read and
// written whole, by the interlocked calls.
volatile LONG g_break_held = 0;
volatile LONG g_holding = 0;

// The name of a file that does not exist yet, from unique, or "" when
// GetTempFileNameW takes none.
std::wstring NameFor(const std::wstring& folder, UINT unique) {
  wchar_t name[MAX_PATH];
  if (GetTempFileNameW(folder.c_str(), L"cd", unique, name) == 0) return std::wstring();
  return name;
}

DWORD SetDeleteMark(HANDLE handle, bool marked) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = marked ? TRUE : FALSE;
  if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
    return 0;
  return GetLastError();
}

}  // namespace

BOOL WINAPI HoldControlEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    InterlockedExchange(&g_break_held, 1);
    return TRUE;
  }
  // The process ends once this returns (or a few seconds after the close):
  // not before the hold is over.
  while (InterlockedCompareExchange(&g_holding, 0, 0) != 0) Sleep(1);
  return FALSE;
}

HeldControlEvents::HeldControlEvents() {
  InterlockedExchange(&g_break_held, 0);
  InterlockedExchange(&g_holding, 1);
  SetConsoleCtrlHandler(HoldControlEvent, TRUE);
}

HeldControlEvents::~HeldControlEvents() {
  InterlockedExchange(&g_holding, 0);
  SetConsoleCtrlHandler(HoldControlEvent, FALSE);
  if (InterlockedCompareExchange(&g_break_held, 0, 0) != 0) ExitProcess(STATUS_CONTROL_C_EXIT);
}

DWORD DeletePendingTempFile::Make(const std::wstring& folder) {
  // GetTempFileNameW given a number only makes the name: the file is made
  // here, new, with the right to mark it for deletion.
  UINT first = static_cast<UINT>(GetTickCount64() ^ GetCurrentProcessId()) & 0xFFFF;
  for (UINT tried = 0; tried < 0x10000; ++tried) {
    UINT unique = (first + tried) & 0xFFFF;
    if (unique == 0) continue;
    std::wstring name = NameFor(folder, unique);
    if (name.empty()) return GetLastError();
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return error;
    }
    if (DWORD error = SetDeleteMark(handle, true)) {
      CloseHandle(handle);
      DeleteFileW(name.c_str());
      return error;
    }
    handle_ = handle;
    path_ = name;
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

DWORD DeletePendingTempFile::PlaceAt(const std::wstring& target, bool exists) {
  DWORD error = FlushFileBuffers(handle_) ? 0 : GetLastError();
  HeldControlEvents held;
  // Unmarked, it must be placed or deleted before anything can end the
  // process: ReplaceFileW opens it by name, which a marked file refuses.
  if (error == 0) error = SetDeleteMark(handle_, false);
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  if (error == 0) {
    BOOL placed = exists ? ReplaceFileW(target.c_str(), path_.c_str(), nullptr, 0, nullptr, nullptr)
                         : MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    error = placed ? 0 : GetLastError();
    // The replaced file is gone and the new one still under its own name:
    // it is moved in as a new one.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
      error = 0;
    if (error != 0) DeleteFileW(path_.c_str());
  }
  path_.clear();
  return error;
}

DeletePendingTempFile::~DeletePendingTempFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}
