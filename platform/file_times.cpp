#include "file_times.h"

#if !defined(CONSOLE_HAVE_ST_SECONDS_ONLY)
namespace {
std::int64_t Ns(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }
}  // namespace
#endif

// POSIX names the times st_mtim and st_ctim; macOS names them
// st_mtimespec and st_ctimespec. Windows' C runtime keeps whole seconds
// alone, in st_mtime and st_ctime (its "change" is the creation).
#if defined(CONSOLE_HAVE_ST_SECONDS_ONLY)
std::int64_t ModificationTimeNs(const struct stat& info) {
  return std::int64_t{info.st_mtime} * 1'000'000'000;
}
std::int64_t ChangeTimeNs(const struct stat& info) {
  return std::int64_t{info.st_ctime} * 1'000'000'000;
}
#elif defined(CONSOLE_HAVE_ST_MTIMESPEC)
std::int64_t ModificationTimeNs(const struct stat& info) { return Ns(info.st_mtimespec); }
std::int64_t ChangeTimeNs(const struct stat& info) { return Ns(info.st_ctimespec); }
#else
std::int64_t ModificationTimeNs(const struct stat& info) { return Ns(info.st_mtim); }
std::int64_t ChangeTimeNs(const struct stat& info) { return Ns(info.st_ctim); }
#endif
