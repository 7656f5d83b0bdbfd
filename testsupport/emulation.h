#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string_view>

/// The tests of another processor's programs start them through a
/// launcher (program_exec.h) and run with the C library of the cross
/// compiler's sysroot; most processors' programs run under qemu-user,
/// which runs their own code but not all of a kernel's part. What either
/// cannot do is skipped there alone, saying why.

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
