#include "file_times.h"

namespace {
std::int64_t Ns(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }
}  // namespace

// POSIX names the times st_mtim and st_ctim; macOS names them
// st_mtimespec and st_ctimespec.
#if defined(CONSOLE_HAVE_ST_MTIMESPEC)
std::int64_t ModificationTimeNs(const struct stat& info) { return Ns(info.st_mtimespec); }
std::int64_t ChangeTimeNs(const struct stat& info) { return Ns(info.st_ctimespec); }
#else
std::int64_t ModificationTimeNs(const struct stat& info) { return Ns(info.st_mtim); }
std::int64_t ChangeTimeNs(const struct stat& info) { return Ns(info.st_ctim); }
#endif
