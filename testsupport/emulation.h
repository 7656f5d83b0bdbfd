#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <string_view>

/// The tests of another processor's programs start them through a
/// launcher (program_exec.h) and run with the C library of the cross
/// compiler's sysroot; most processors' programs run under qemu-user,
/// which runs their own code but not all of a kernel's part; Windows
/// programs run under wine, on the Windows console that wine's console host
/// draws on the terminal. What any of these cannot do is skipped there
/// alone, saying why.

/// Whether the programs under test, and a cross build's tests, run with
/// the C library of a cross compiler's sysroot.
#ifdef CONSOLE_TESTS_CROSS_SYSROOT
inline constexpr bool kCrossSysroot = true;
#else
inline constexpr bool kCrossSysroot = false;
#endif

/// Whether they run under qemu-user.
#ifdef CONSOLE_TESTS_EMULATED
inline constexpr bool kUnderEmulation = true;
#else
inline constexpr bool kUnderEmulation = false;
#endif

/// Whether the programs under test are Windows programs, run under wine
/// (CONSOLE_E2E_PROGRAMS_WINDOWS): the Windows console, as wine's console
/// host draws it on the terminal, in place of the terminal itself.
#ifdef PROGRAMS_WINDOWS
inline constexpr bool kUnderWine = true;
#else
inline constexpr bool kUnderWine = false;
#endif

/// A cross compiler's sysroot holds no character set converter modules
/// and no locales: only UTF-8 and ASCII, which the C library carries
/// within itself, are tested there.
inline constexpr const char* kNoConvertersInCrossSysroot =
    "the cross sysroot's C library has no character set converters or locales";

/// qemu-user reserves the guest's memory itself and ignores the address
/// space limit that a test sets for the program.
inline constexpr const char* kAddressSpaceLimitUnderEmulation =
    "qemu-user ignores the guest's address space limit";

/// qemu-user maps the guest's whole stack at once, its limit reached from
/// the start, and so never lets it grow into a fault.
inline constexpr const char* kStackUnderEmulation =
    "qemu-user maps the guest's whole stack at once";

/// qemu-user takes the host's real-time signal 34, the first the guest's
/// C library may use, for itself, and dies of it before the guest's handler.
inline constexpr const char* kFirstRealTimeSignalUnderEmulation =
    "qemu-user dies of the real-time signal 34 before the guest's handler";

/// qemu-user runs a helper thread of its own beside the guest's.
inline constexpr const char* kHelperThreadUnderEmulation =
    "qemu-user runs a helper thread of its own";

/// qemu-user carries out a stop of the guest's that keeps the default
/// action itself: it takes the signal in a handler of its own and stops
/// later with a SIGSTOP it raises, which throws away a SIGCONT that came
/// meanwhile. A continue close upon a stop is then the emulator's to lose.
inline constexpr const char* kStopsUnderEmulation =
    "qemu-user carries out a default stop itself, with a SIGSTOP of its own that throws away "
    "a SIGCONT which came meanwhile";

/// qemu-user takes a fault signal that another process sends as a fault of
/// its own now and then, and ends without the guest's handler.
inline constexpr const char* kFaultSentUnderEmulation =
    "qemu-user takes a fault signal sent from outside as its own now and then, and ends "
    "without the guest's handler";

/// qemu-user writes a line of its own for an uncaught SIGSEGV.
inline constexpr const char* kUncaughtSegvUnderEmulation =
    "qemu-user writes a line of its own for an uncaught SIGSEGV";

/// What the Windows console and wine cannot give, for the cases of the
/// Windows programs under wine.
///
/// Wine's console host draws the console on the terminal in its own way:
/// the bytes there are its own, not the program's.
inline constexpr const char* kConsoleHostDrawsUnderWine =
    "wine's console host draws the console on the terminal with bytes of its own, not the "
    "program's";

/// Wine's console host rings no bell on the terminal for one the program
/// writes.
inline constexpr const char* kNoBellUnderWine =
    "wine's console host rings no bell on the terminal for one the program writes";

/// The Windows console has no job control.
inline constexpr const char* kNoJobControlOnWindows =
    "the Windows console has no job control: no stop, no continue, no background job, and "
    "Ctrl-Z is a key like any other";

/// POSIX signals sent from outside are wine's, not the program's.
inline constexpr const char* kNoPosixSignalsOnWindows =
    "a Windows program takes no POSIX signals: one sent from outside reaches wine, never a "
    "handler of the program's";

/// The program's system calls, descriptors and stack are wine's.
inline constexpr const char* kSystemCallsOfWine =
    "the program's system calls, descriptors and stack are wine's: it opens, reads and waits "
    "through wine and the wine server";

/// A POSIX resource limit binds wine itself.
inline constexpr const char* kResourceLimitsUnderWine =
    "a POSIX resource limit binds wine, not the program: wine cannot start under the open-file "
    "and address-space limits the cases set, and gives a Windows program a stack of its own "
    "making";

/// Wine runs only as the user who owns its prefix.
inline constexpr const char* kAnotherUserUnderWine =
    "wine runs only as the user who owns its prefix, never as another";

/// The Windows console has a code page, not a locale.
inline constexpr const char* kNoLocaleOnWindows =
    "the Windows console has a code page, not a locale: the programs write it UTF-16 whatever "
    "the environment names";

/// Wine's console host reads its keys from standard input.
inline constexpr const char* kKeysFromStandardInputUnderWine =
    "wine's console host reads its keys from the program's standard input, never from the "
    "terminal itself";

/// Wine's console host writes to the terminal for the program, which
/// waits in its console write until it has: a stalled terminal holds it.
inline constexpr const char* kStalledTerminalUnderWine =
    "wine's console host writes to the terminal for the program, whose console write waits "
    "until it has: a stalled terminal holds the program there";

/// Wine's console host knows xterm's key sequences only.
inline constexpr const char* kXtermKeysOnlyUnderWine =
    "wine's console host knows xterm's key sequences only: any other reaches the program as Esc "
    "and the letters after it";

/// A symbolic link is the Unix file system's, which wine follows unseen.
inline constexpr const char* kUnixFilesUnderWine =
    "the file is one of the Unix file system's own (a link, a FIFO, a device), which a Windows "
    "program sees only as wine maps it";

/// The wine server opens the program's files for it.
inline constexpr const char* kFilesOpenedByTheWineServer =
    "the wine server opens the program's files for it, outside the test's mount namespace "
    "where the failing file is served";

/// A Windows program's arguments come in its ANSI code page.
inline constexpr const char* kArgumentsInTheAnsiCodePage =
    "a Windows program's arguments come in its ANSI code page, where a character beyond ASCII is "
    "no longer its UTF-8 bytes";

/// Wine's console host leaves the terminal's signal keys on.
inline constexpr const char* kQuitKeyUnderWine =
    "wine's console host leaves the terminal's signal keys on, and Ctrl-\\ sends SIGQUIT, which "
    "ends wine";

/// Wine's console host reads Esc and a key that comes with it as one key.
inline constexpr const char* kEscWithAKeyUnderWine =
    "wine's console host takes Esc and a key that comes in the same read for that key with Alt "
    "held";

/// A Windows command line has a limit.
inline constexpr std::size_t kLongestWindowsCommandLine = 32767;
inline constexpr const char* kCommandLineLimitOnWindows =
    "a Windows command line holds at most 32767 characters";

/// A symbolic link through a file, as wine reports it.
inline constexpr const char* kLinkThroughAFileUnderWine =
    "wine reports a symbolic link whose path goes through a file as ERROR_DIRECTORY, where a "
    "Windows path through a file is ERROR_PATH_NOT_FOUND";

/// A directory opened as a file, on Windows.
inline constexpr const char* kDirectoryUntoldOnWindows =
    "Windows refuses a directory opened as a file with ERROR_ACCESS_DENIED, which the programs' "
    "Windows file calls explain as a file they may not open, not as a directory";

/// A Windows program's name is the file it was started from.
inline constexpr const char* kProgramNameIsItsFileOnWindows =
    "a Windows program's name is its file's (GetModuleFileName), and wine starts it with no "
    "other argv[0]";

/// Under wine standard error shares the screen with the console.
inline constexpr const char* kStandardErrorOnTheScreenUnderWine =
    "under wine standard error stays on the terminal, where its lines and the console's are "
    "one screen";

/// Whether a case of a table is left out, here: when it is, says which
/// and why on standard output, as a skip does.
inline bool LeftOutWhere(bool here, std::string_view which, const char* why) {
  if (!here) return false;
  std::cout << "left out here: " << which << ": " << why << "\n";
  return true;
}

/// Skips the test where `here` holds, saying why.
#define SKIP_WHERE(here, why) \
  if (here) GTEST_SKIP() << (why)
