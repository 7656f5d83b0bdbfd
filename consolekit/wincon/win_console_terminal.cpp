#include "win_console_terminal.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "break_flag.h"
#include "console_control_events.h"
#include "console_key_events.h"
#include "console_output.h"
#include "failure.h"
#include "program_name.h"
#include "system_error_text.h"

namespace {

constexpr unsigned char kEsc = 0x1B;
// Stack kept for the fault filter after an overflow, to give the console
// back and write the report.
constexpr ULONG kStackKeptForFaults = 64 * 1024;
constexpr DWORD kRecordsAtOnce = 64;

HANDLE g_in = INVALID_HANDLE_VALUE;
HANDLE g_out = INVALID_HANDLE_VALUE;
DWORD g_in_mode = 0;
DWORD g_out_mode = 0;
CONSOLE_CURSOR_INFO g_cursor{};
WORD g_attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
// Set by the control handler, which the system runs on a thread of its
// own, to wake a wait for input.
HANDLE g_break_event = nullptr;
std::atomic<bool> g_attached{false};

std::string g_typed;  // bytes of key events read and not yet handed over
std::size_t g_next = 0;
// A lone Esc: the console sends keys, never sequences, so the Esc key is
// told at once rather than after the wait for the rest of a sequence.
bool g_esc_told = false;
ScreenSize g_last_size{};
ConsoleOutputDecoder g_decoder;

[[noreturn]] void NoConsole(const char* name) {
  std::fprintf(stderr, "%s: needs a console to run on: %s: %s\n", ProgramName(), name,
               SystemErrorText(GetLastError()).c_str());
  std::exit(1);
}

HANDLE OpenConsole(const wchar_t* name, const char* shown) {
  HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) NoConsole(shown);
  return handle;
}

BOOL WINAPI OnControl(DWORD event) {
  switch (ActionOfControlEvent(event)) {
    case ControlAction::kBreak:
      NoteBreak();
      SetEvent(g_break_event);
      return TRUE;
    case ControlAction::kEnd:
      // The system ends the process once the handlers have run.
      WinConsoleTerminal::Release();
      return FALSE;
    case ControlAction::kPass:
      break;
  }
  return FALSE;
}

LONG WINAPI OnFault(EXCEPTION_POINTERS* fault) {
  WinConsoleTerminal::Release();
  if (fault->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) StackOverflowStop();
  return EXCEPTION_CONTINUE_SEARCH;
}

// The console's calls for the screen's bytes.
class ConsoleWriter final : public ConsoleOutputSink {
 public:
  void Text(std::u16string_view text) override {
    while (!text.empty()) {
      DWORD written = 0;
      auto count = static_cast<DWORD>(text.size() < 8192 ? text.size() : 8192);
      if (!WriteConsoleW(g_out, text.data(), count, &written, nullptr) || written == 0) return;
      text.remove_prefix(written);
    }
  }
  void LineFeed() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_out, &info)) return;
    // The console's own line end moves down a row, or scrolls at the
    // bottom; then the column comes back.
    const SHORT column = info.dwCursorPosition.X;
    DWORD written = 0;
    WriteConsoleW(g_out, L"\n", 1, &written, nullptr);
    if (!GetConsoleScreenBufferInfo(g_out, &info)) return;
    SetConsoleCursorPosition(g_out, COORD{column, info.dwCursorPosition.Y});
  }
  void Home() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_out, &info)) return;
    SetConsoleCursorPosition(g_out, COORD{0, info.srWindow.Top});
  }
  void ClearWindow() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_out, &info)) return;
    COORD from{0, info.srWindow.Top};
    auto cells = static_cast<DWORD>(info.dwSize.X) *
                 static_cast<DWORD>(info.srWindow.Bottom - info.srWindow.Top + 1);
    DWORD done = 0;
    FillConsoleOutputCharacterW(g_out, L' ', cells, from, &done);
    FillConsoleOutputAttribute(g_out, g_attributes, cells, from, &done);
  }
};

ScreenSize WindowSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(g_out, &info)) return ScreenSize{};
  return ScreenSize{info.srWindow.Right - info.srWindow.Left + 1,
                    info.srWindow.Bottom - info.srWindow.Top + 1};
}

ConsoleKeyEvent Mirror(const KEY_EVENT_RECORD& key) {
  ConsoleKeyEvent event;
  event.key_down = key.bKeyDown != FALSE;
  event.repeat_count = key.wRepeatCount;
  event.virtual_key = key.wVirtualKeyCode;
  event.unicode_char = static_cast<char16_t>(key.uChar.UnicodeChar);
  event.control_keys = key.dwControlKeyState;
  return event;
}

// Reads the key events waiting and keeps their bytes; false when one was
// Ctrl-C, which is then the break flag's.
bool ReadKeyEvents() {
  INPUT_RECORD records[kRecordsAtOnce];
  DWORD count = 0;
  if (!ReadConsoleInputW(g_in, records, kRecordsAtOnce, &count)) return true;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    ConsoleKeyBytes key = BytesOfKeyEvent(Mirror(records[i].Event.KeyEvent));
    if (key.interrupt) {
      NoteBreak();
      return false;
    }
    g_typed += key.bytes;
  }
  return true;
}

}  // namespace

WinConsoleTerminal& WinConsoleTerminal::Attach() {
  g_in = OpenConsole(L"CONIN$", "CONIN$");
  g_out = OpenConsole(L"CONOUT$", "CONOUT$");
  if (!GetConsoleMode(g_in, &g_in_mode)) NoConsole("CONIN$");
  if (!GetConsoleMode(g_out, &g_out_mode)) NoConsole("CONOUT$");
  GetConsoleCursorInfo(g_out, &g_cursor);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(g_out, &info)) g_attributes = info.wAttributes;
  g_break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ULONG kept = kStackKeptForFaults;
  SetThreadStackGuarantee(&kept);
  SetUnhandledExceptionFilter(OnFault);
  SetConsoleCtrlHandler(OnControl, TRUE);
  g_attached = true;
  // Keys one at a time, unechoed, Ctrl-C among them; the screen's own rules
  // wrap the lines, and the bytes' sequences are decoded here.
  DWORD in_mode = g_in_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                  ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT);
  SetConsoleMode(g_in, in_mode | ENABLE_WINDOW_INPUT);
  SetConsoleMode(g_out, ENABLE_PROCESSED_OUTPUT);
  // A console host that draws on a terminal (wine's) takes the terminal
  // from its line discipline, keys neither cooked nor echoed, only once the
  // program first waits for a key: a wait of a millisecond now, so that
  // keys and a Ctrl-C typed during the first load are never echoed over
  // the screen by the terminal itself. Nothing typed is taken by it.
  WaitForSingleObject(g_in, 1);
  g_last_size = WindowSize();
  static WinConsoleTerminal terminal;
  return terminal;
}

void WinConsoleTerminal::Release() {
  if (!g_attached.exchange(false)) return;
  SetConsoleMode(g_in, g_in_mode);
  SetConsoleMode(g_out, g_out_mode);
  SetConsoleCursorInfo(g_out, &g_cursor);
}

bool WinConsoleTerminal::Send(std::string_view bytes) {
  ConsoleWriter writer;
  g_decoder.Feed(bytes, writer);
  return true;
}

std::optional<unsigned char> WinConsoleTerminal::Receive(int timeout_ms) {
  if (g_esc_told) {
    g_esc_told = false;
    return std::nullopt;
  }
  ULONGLONG deadline = timeout_ms < 0 ? 0 : GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  while (g_next == g_typed.size()) {
    g_typed.clear();
    g_next = 0;
    if (BreakPending()) return std::nullopt;
    DWORD wait = INFINITE;
    if (timeout_ms >= 0) {
      ULONGLONG now = GetTickCount64();
      if (now >= deadline) return std::nullopt;
      wait = static_cast<DWORD>(deadline - now);
    }
    // A question to the console before the wait: a console host that
    // draws on a terminal (wine's) brings the screen up to date when it
    // next hears from the program, and the wait alone tells it nothing.
    DWORD waiting = 0;
    GetNumberOfConsoleInputEvents(g_in, &waiting);
    HANDLE handles[] = {g_in, g_break_event};
    DWORD woke = WaitForMultipleObjects(2, handles, FALSE, wait);
    if (woke == WAIT_TIMEOUT || woke == WAIT_OBJECT_0 + 1) return std::nullopt;
    if (woke != WAIT_OBJECT_0 || !ReadKeyEvents()) return std::nullopt;
  }
  auto next = static_cast<unsigned char>(g_typed[g_next++]);
  g_esc_told = next == kEsc;
  return next;
}

void WinConsoleTerminal::DiscardInput() {
  FlushConsoleInputBuffer(g_in);
  g_typed.clear();
  g_next = 0;
}

ScreenSize WinConsoleTerminal::Size() { return WindowSize(); }

bool WinConsoleTerminal::TakeResize() {
  ScreenSize now = WindowSize();
  if (now.columns == g_last_size.columns && now.rows == g_last_size.rows) return false;
  g_last_size = now;
  return true;
}
