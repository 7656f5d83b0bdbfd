// The data files by Windows' own calls: a failure's code is the system's
// error number where it has the code's meaning, and its words are the
// system's; reads end at the file's end and reach past 4 GiB. Expected
// codes are Windows' error numbers, written out by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "data_file.h"
#include "descriptor_io.h"
#include "error_text.h"
#include "status.h"
#include "system_error.h"
#include "temp_folder_wide.h"

namespace {

// The folder's own names in the bytes the programs are given.
class TempFolder {
 public:
  std::string operator/(const std::string& name) const {
    return AnsiOf(folder_.path()) + "\\" + name;
  }
  const TempFolderWide& wide() const { return folder_; }
  // Makes the file name (ASCII) in it, holding bytes.
  void Put(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(folder_.Put(std::wstring(name.begin(), name.end()), bytes)) << GetLastError();
  }

 private:
  TempFolderWide folder_;
};

// The system's own words for error, asked of it here, as the failure's
// explaining line is to give them.
std::string WordsOfTheSystem(DWORD error) {
  char text[512];
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              error, 0, text, sizeof text, nullptr);
  std::string words(text, size);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
    words.pop_back();
  return words;
}

TEST(DataFileOpen, FailsWithTheSystemsOwnErrorNumberAndWords) {
  TempFolder folder;
  folder.Put("plain.dat", "ABC");
  folder.Put("held.dat", "ABC");
  ASSERT_TRUE(CreateDirectoryA((folder / "folder").c_str(), nullptr));
  // Held open by another handle that shares it with no one.
  HANDLE held = CreateFileA((folder / "held.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  struct Case {
    const char* name;
    bool for_writing;
    int code;  // Windows' error number
  };
  const Case kCases[] = {
      {"missing.dat", false, 2},                 // ERROR_FILE_NOT_FOUND
      {"missing.dat", true, 2},                  //
      {"no folder\\WORDS.DAT", false, 3},        // ERROR_PATH_NOT_FOUND
      {"no folder\\deeper\\CUST.DAT", true, 3},  //
      {"folder", false, 5},                      // ERROR_ACCESS_DENIED: a folder is no file
      {"folder", true, 5},                       //
      {"held.dat", false, 32},                   // ERROR_SHARING_VIOLATION, unchanged
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.for_writing ? " for writing" : " for reading"));
    errno = 0;
    int fd = OpenDataFile((folder / c.name).c_str(), c.for_writing);
    int error = errno;
    EXPECT_EQ(fd, -1);
    if (fd >= 0) _close(fd);
    Status status = Status::OfFailedCall(error);
    EXPECT_EQ(status.code(), c.code);
    char room[256];
    const char* words = ErrorText(error, room, sizeof room);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(std::string(words), WordsOfTheSystem(static_cast<DWORD>(c.code)));
  }
  CloseHandle(held);
  int fd = OpenDataFile((folder / "held.dat").c_str(), true);
  EXPECT_GE(fd, 0) << errno;
  if (fd >= 0) {
    EXPECT_EQ(_close(fd), 0);
  }
}

// A file marked read-only is refused to a writer and opens to a reader.
// wine lets root write one, as Linux does: there it is skipped.
TEST(DataFileOpen, AReadOnlyFileIsDeniedToAWriter) {
  TempFolder folder;
  std::string path = folder / "readonly.dat";
  folder.Put("readonly.dat", "ABC");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    GTEST_SKIP() << "this system lets a read-only file be written";
  }
  errno = 0;
  EXPECT_EQ(OpenDataFile(path.c_str(), true), -1);
  EXPECT_EQ(Status::OfFailedCall(errno).code(), 5);  // ERROR_ACCESS_DENIED
  int fd = OpenDataFile(path.c_str(), false);
  EXPECT_GE(fd, 0) << errno;
  if (fd >= 0) {
    EXPECT_EQ(_close(fd), 0);
  }
}

// Windows' error numbers that the codes name are the codes; a device's
// failures are 150 and up by the device's own number; any other is the
// system's number unchanged. The C runtime's own errno keeps its meaning.
TEST(DataFileOpen, TheSystemsErrorNumbersGiveTheirCodes) {
  struct Case {
    unsigned long error;
    int code;
  };
  const Case kCases[] = {
      {2, 2},      // ERROR_FILE_NOT_FOUND
      {3, 3},      // ERROR_PATH_NOT_FOUND
      {4, 4},      // ERROR_TOO_MANY_OPEN_FILES
      {5, 5},      // ERROR_ACCESS_DENIED
      {19, 150},   // ERROR_WRITE_PROTECT
      {21, 152},   // ERROR_NOT_READY
      {31, 162},   // ERROR_GEN_FAILURE
      {32, 32},    // ERROR_SHARING_VIOLATION
      {112, 112},  // ERROR_DISK_FULL
      {123, 123},  // ERROR_INVALID_NAME
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Status::OfFailedCall(ErrnoOfSystemError(c.error)).code(), c.code);
  }
  // Access denied means EACCES, for the reader that tells a read-only
  // file apart.
  EXPECT_EQ(MeaningOfErrno(ErrnoOfSystemError(5)).nearest, EACCES);
  EXPECT_EQ(Status::OfFailedCall(EMFILE).code(), 4);
  EXPECT_EQ(Status::OfFailedCall(EBADF).code(), EBADF);
}

TEST(DataFileRead, EndsAtTheFilesEndAndReadsAtOffsets) {
  TempFolder folder;
  folder.Put("six.dat", "ABCDEF");
  int fd = OpenDataFile((folder / "six.dat").c_str(), false);
  ASSERT_GE(fd, 0) << errno;
  char bytes[16];
  EXPECT_EQ(ReadDescriptor(fd, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "ABCD");
  EXPECT_EQ(ReadDescriptor(fd, bytes, sizeof bytes), 2);
  EXPECT_EQ(std::string(bytes, 2), "EF");
  EXPECT_EQ(ReadDescriptor(fd, bytes, sizeof bytes), 0);  // the end, no failure
  struct Case {
    std::int64_t at;
    const char* got;
  };
  const Case kCases[] = {{0, "ABCDEF"}, {4, "EF"}, {6, ""}, {100, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.at);
    errno = 0;
    long long n = ReadAtOffset(fd, bytes, sizeof bytes, c.at);
    EXPECT_EQ(n, static_cast<long long>(std::strlen(c.got))) << errno;
    if (n > 0) {
      EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(n)), c.got);
    }
  }
  EXPECT_EQ(_close(fd), 0);
}

// A handle that may not read fails its read with the system's own error.
TEST(DataFileRead, AFailedReadGivesTheSystemsErrorNumber) {
  TempFolder folder;
  folder.Put("written.dat", "ABC");
  HANDLE file = CreateFileA((folder / "written.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_BINARY);
  ASSERT_GE(fd, 0);
  char bytes[4];
  errno = 0;
  EXPECT_EQ(ReadDescriptor(fd, bytes, sizeof bytes), -1);
  EXPECT_EQ(Status::OfFailedCall(errno).code(), 5);  // ERROR_ACCESS_DENIED
  errno = 0;
  EXPECT_EQ(ReadAtOffset(fd, bytes, sizeof bytes, 1), -1);
  EXPECT_EQ(Status::OfFailedCall(errno).code(), 5);
  EXPECT_EQ(_close(fd), 0);
}

// Offsets past 4 GiB reach the file whole, in a sparse file where the
// file system makes one (NTFS, and the Unix file systems under wine).
TEST(DataFileRead, ReadsAtOffsetsBeyondFourGibibytes) {
  TempFolder folder;
  std::string path = folder / "sparse.dat";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD returned = 0;
  if (!DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr)) {
    CloseHandle(file);
    GTEST_SKIP() << "no sparse file here (error " << GetLastError() << ")";
  }
  constexpr std::int64_t kFarOff = (std::int64_t{5} << 30) + 3;  // 5 GiB and 3 bytes
  LARGE_INTEGER place;
  place.QuadPart = kFarOff;
  ASSERT_TRUE(SetFilePointerEx(file, place, nullptr, FILE_BEGIN));
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "XYZ", 3, &written, nullptr)) << GetLastError();
  CloseHandle(file);

  int fd = OpenDataFile(path.c_str(), false);
  ASSERT_GE(fd, 0) << errno;
  char bytes[8];
  EXPECT_EQ(ReadAtOffset(fd, bytes, 3, kFarOff), 3);
  EXPECT_EQ(std::string(bytes, 3), "XYZ");
  EXPECT_EQ(ReadAtOffset(fd, bytes, sizeof bytes, kFarOff - 1), 4);
  EXPECT_EQ(std::string(bytes, 4), std::string("\0XYZ", 4));
  EXPECT_EQ(ReadAtOffset(fd, bytes, sizeof bytes, kFarOff + 3), 0);
  EXPECT_EQ(_close(fd), 0);
}

// A name of the program's bytes is read in the ANSI code page, as the
// program's arguments come.
TEST(DataFileOpen, ANameInTheAnsiCodePageOpensTheFileItNames) {
  TempFolder folder;
  const wchar_t kName[] = L"caf\u00e9.dat";
  char name[32];
  BOOL lost = FALSE;
  int size = WideCharToMultiByte(CP_ACP, 0, kName, -1, name, sizeof name, nullptr, &lost);
  if (size == 0 || lost) GTEST_SKIP() << "the ANSI code page has no e with acute";
  std::string path = folder / name;
  HANDLE file = CreateFileW((folder.wide() / kName).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(file);
  int fd = OpenDataFile(path.c_str(), false);
  EXPECT_GE(fd, 0) << errno;
  if (fd >= 0) _close(fd);
}

}  // namespace
