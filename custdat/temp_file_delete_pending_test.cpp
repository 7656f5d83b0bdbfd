// custdat's new file on Windows: put in place whole, or gone, whatever
// ends the process while it is written.
#include "temp_file_delete_pending.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "temp_folder_wide.h"

namespace {

std::string Contents(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(none)";
  char bytes[256];
  DWORD got = 0;
  ReadFile(file, bytes, sizeof bytes, &got, nullptr);
  CloseHandle(file);
  return std::string(bytes, got);
}

DWORD WriteAllOf(HANDLE handle, const std::string& bytes) {
  DWORD written = 0;
  if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return GetLastError();
  return written == bytes.size() ? 0 : ERROR_WRITE_FAULT;
}

TEST(DeletePendingTempFile, IsPlacedWholeOrLeavesNothing) {
  struct Case {
    const char* name;
    const char* before;  // the target's bytes; nullptr for none
    bool place;
    const char* after;
  };
  const Case kCases[] = {
      {"a new file is moved in", nullptr, true, "new"},
      {"a file is replaced", "old bytes", true, "new"},
      {"not placed: no new file, the target as it was", "old bytes", false, "old bytes"},
      {"not placed: nothing made", nullptr, false, "(none)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolderWide folder;
    std::wstring target = folder / L"CUST.DAT";
    if (c.before != nullptr) {
      ASSERT_TRUE(folder.Put(L"CUST.DAT", c.before));
    }
    {
      DeletePendingTempFile temp;
      ASSERT_EQ(temp.Make(folder.path()), 0u);
      EXPECT_EQ(WriteAllOf(temp.handle(), "new"), 0u);
      if (c.place) {
        EXPECT_EQ(temp.PlaceAt(target, c.before != nullptr), 0u);
      }
    }
    EXPECT_EQ(Contents(target), c.after);
    std::set<std::wstring> left;
    if (c.before != nullptr || c.place) left.insert(L"CUST.DAT");
    EXPECT_EQ(folder.Names(), left);
  }
}

// A placing that fails deletes the new file and answers the system's error.
TEST(DeletePendingTempFile, AFailedPlacingLeavesNothing) {
  TempFolderWide folder;
  DeletePendingTempFile temp;
  ASSERT_EQ(temp.Make(folder.path()), 0u);
  EXPECT_EQ(WriteAllOf(temp.handle(), "new"), 0u);
  EXPECT_EQ(temp.PlaceAt(folder / L"no folder\\CUST.DAT", false), 3u);  // ERROR_PATH_NOT_FOUND
  EXPECT_EQ(folder.Names(), std::set<std::wstring>{});
}

constexpr char kChildFolder[] = "TEMP_FILE_TEST_CHILD_FOLDER";
constexpr char kChildPart[] = "TEMP_FILE_TEST_CHILD_PART";

void Mark(const std::wstring& folder, const wchar_t* name) {
  HANDLE mark = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(mark);
}

// The child's part of the tests below, in the folder it is given, as its
// part names it:
// - "exit": makes a new file and writes to it, then ends as the system
//   ends a process on a Ctrl-C, a Ctrl-Break or the console window's close
//   (ExitProcess, with none of the program's own cleaning);
// - "kill": makes and writes one, marks "ready", and waits to be killed;
// - "held break", "held nothing": holds the control events, is given a
//   Ctrl-Break by the handler or not, marks "held" and lets them go, then
//   marks "went on".
TEST(DeletePendingTempFile, DISABLED_Child) {
  const char* named = std::getenv(kChildFolder);
  const char* part_named = std::getenv(kChildPart);
  ASSERT_NE(named, nullptr);
  ASSERT_NE(part_named, nullptr);
  std::string part = part_named;
  wchar_t folder[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, named, -1, folder, MAX_PATH);
  if (part.rfind("held", 0) == 0) {
    {
      HeldControlEvents held;
      if (part == "held break") {
        EXPECT_TRUE(HoldControlEvent(CTRL_BREAK_EVENT));
      }
      Mark(folder, L"held");
    }
    Mark(folder, L"went on");
    return;
  }
  DeletePendingTempFile temp;
  ASSERT_EQ(temp.Make(folder), 0u);
  ASSERT_EQ(WriteAllOf(temp.handle(), "half a file"), 0u);
  if (part == "exit") ExitProcess(STATUS_CONTROL_C_EXIT);
  Mark(folder, L"ready");
  Sleep(INFINITE);
}

struct ChildCase {
  const char* part;
  DWORD status;  // the child's exit status
  std::set<std::wstring> left;
};

// Runs the child's part in a folder of its own, and looks at how it ended
// and what it left.
void RunChild(const ChildCase& c) {
  SCOPED_TRACE(c.part);
  TempFolderWide folder;
  SetEnvironmentVariableA(kChildFolder, AnsiOf(folder.path()).c_str());
  SetEnvironmentVariableA(kChildPart, c.part);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_also_run_disabled_tests"
                         L" --gtest_filter=DeletePendingTempFile.DISABLED_Child";
  // Its own report goes nowhere: what it did is read from its status and
  // its marks.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE nowhere =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
  PROCESS_INFORMATION child{};
  BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &child);
  CloseHandle(nowhere);
  SetEnvironmentVariableA(kChildFolder, nullptr);
  SetEnvironmentVariableA(kChildPart, nullptr);
  ASSERT_TRUE(started) << GetLastError();
  if (std::string(c.part) == "kill") {
    // Bounded: the child says it is ready within seconds.
    for (int waited = 0; waited < 30000 && folder.Names().count(L"ready") == 0; waited += 10)
      Sleep(10);
    EXPECT_EQ(folder.Names().size(), 2u) << "the child made no file";
    TerminateProcess(child.hProcess, 9);
  }
  if (WaitForSingleObject(child.hProcess, 30000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the child did not end";
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, 30000);
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  EXPECT_EQ(status, c.status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_EQ(folder.Names(), c.left);
}

// The system deletes the new file of a process that ends while it is
// written, as a Ctrl-C, a Ctrl-Break or a close ends it, or killed: nothing
// of the program's runs for it.
TEST(DeletePendingTempFile, IsGoneWhenTheProcessEndsWhileWritten) {
  RunChild({"exit", static_cast<DWORD>(STATUS_CONTROL_C_EXIT), {}});
  RunChild({"kill", 9, {L"ready"}});
}

// A Ctrl-Break while the events are held waits for the hold to end, and
// then ends the process as the system would have.
TEST(HeldControlEvents, ABreakEndsTheProcessOnceLetGo) {
  RunChild({"held break", static_cast<DWORD>(STATUS_CONTROL_C_EXIT), {L"held"}});
  RunChild({"held nothing", 0, {L"held", L"went on"}});
}

}  // namespace
