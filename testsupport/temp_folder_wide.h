#pragma once

#include <windows.h>

#include <set>
#include <string>

/// A fresh folder for one test's files under the system's temporary
/// folder, by the system's own wide calls, removed with everything in it
/// (read-only files and folders within included).
class TempFolderWide {
 public:
  TempFolderWide() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"consoletest_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount64()) + L"_" + std::to_wstring(++made_);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolderWide() { Remove(path_); }
  TempFolderWide(const TempFolderWide&) = delete;
  TempFolderWide& operator=(const TempFolderWide&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

  /// Makes the file name in it, holding bytes; whether it could.
  bool Put(const std::wstring& name, const std::string& bytes) const {
    HANDLE file = CreateFileW((*this / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return wrote && written == bytes.size();
  }

  /// The names in it.
  std::set<std::wstring> Names() const { return NamesIn(path_); }

 private:
  static std::set<std::wstring> NamesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  static void Remove(const std::wstring& folder) {
    for (const std::wstring& name : NamesIn(folder)) {
      std::wstring inner = folder + L"\\" + name;
      DWORD attributes = GetFileAttributesW(inner.c_str());
      SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Remove(inner);
      } else {
        DeleteFileW(inner.c_str());
      }
    }
    RemoveDirectoryW(folder.c_str());
  }

  static inline int made_ = 0;
  std::wstring path_;
};

/// A wide name in the ANSI code page's bytes, as a program's argument
/// comes.
inline std::string AnsiOf(const std::wstring& wide) {
  int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}
