// Windows: a regular file is replaced whole by a new file written beside
// it and put in its place by ReplaceFileW, which keeps the replaced file's
// attributes and rights, or moved in by MoveFileExW when there was none;
// the new file is the system's to delete until then, whatever ends the
// process (temp_file_delete_pending.h). A device (CON, NUL, a pipe) is
// written through. A file marked read-only is refused. Names are in the
// system's ANSI code page, as the arguments come (wide_path.h).
#include <windows.h>

#include <string>

#include "custdat_io.h"
#include "custdat_out.h"
#include "system_error_text.h"
#include "temp_file_delete_pending.h"
#include "wide_path.h"

namespace {

std::string Reason(const std::string& what, DWORD error) {
  return what + ": " + SystemErrorText(error);
}

// Writes all of bytes on handle; 0 or the error.
DWORD WriteWhole(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

std::optional<std::string> WriteThrough(const std::string& out, HANDLE handle,
                                        std::string_view bytes) {
  DWORD error = WriteWhole(handle, bytes);
  CloseHandle(handle);
  if (error != 0) return Reason("cannot write " + Quoted(out), error);
  return std::nullopt;
}

std::optional<std::string> Replace(const std::string& out, const std::wstring& target, bool exists,
                                   std::string_view bytes) {
  std::wstring folder = target;
  std::size_t slash = folder.find_last_of(L"\\/");
  folder = slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash + 1);
  DeletePendingTempFile temp;
  if (DWORD error = temp.Make(folder))
    return Reason("cannot make a new file beside " + Quoted(out), error);
  DWORD error = WriteWhole(temp.handle(), bytes);
  if (error == 0) error = temp.PlaceAt(target, exists);
  if (error == 0) return std::nullopt;
  return Reason("cannot write " + Quoted(out), error);
}

// The whole path of name, as ReplaceFileW wants it.
std::wstring FullPath(const std::wstring& name) {
  DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  full.resize(size);
  return full;
}

}  // namespace

std::optional<std::string> WriteOut(const std::string& out, std::string_view bytes) {
  std::wstring target = FullPath(WidePath(out));
  DWORD attributes = GetFileAttributesW(target.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return Reason(Quoted(out), GetLastError());
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return Reason(Quoted(out), ERROR_DIRECTORY);
  if (exists) {
    // A device or a pipe under a name is written through, never replaced.
    HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE && (attributes & FILE_ATTRIBUTE_READONLY) == 0)
      return Reason("cannot write " + Quoted(out), GetLastError());
    if (handle != INVALID_HANDLE_VALUE) {
      if (GetFileType(handle) != FILE_TYPE_DISK) return WriteThrough(out, handle, bytes);
      CloseHandle(handle);
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return Reason("cannot write " + Quoted(out), ERROR_ACCESS_DENIED) +
             " (the file is read-only); nothing written";
    }
  }
  return Replace(out, target, exists, bytes);
}
