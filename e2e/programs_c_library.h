#pragma once

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <string>

/// Where C libraries differ in what a program sees or says, the C library
/// of the programs under test: this test's own, or musl when they come
/// from the musl cross build (CONSOLE_E2E_PROGRAMS_MUSL).

/// The first real-time signal the programs may catch: musl keeps 32 to 34
/// for itself, glibc 32 and 33.
inline int ProgramsSigRtMin() {
#if defined(PROGRAMS_C_LIBRARY_MUSL)
  return 35;
#else
  return SIGRTMIN;
#endif
}

/// The text the programs' C library gives an error number, as a failure
/// explains itself in it: musl's own words for the errors the tests
/// provoke where they are not glibc's, written down from musl's table, and
/// the system's own words of the Windows programs.
inline std::string ProgramsErrorText(int error) {
#if defined(PROGRAMS_WINDOWS)
  // The Windows programs explain in the system's words (FormatMessage's,
  // as wine words them).
  if (error == ENOENT) return "File not found";
#endif
#if defined(PROGRAMS_C_LIBRARY_MUSL)
  if (error == EMFILE) return "No file descriptors available";
  if (error == EIO) return "I/O error";
#endif
  return std::strerror(error);
}
