#include "custdat_out.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "custdat_io.h"
#include "descriptor_links.h"
#include "temp_file_guard.h"

namespace {

std::string Reason(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string DirectoryOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? std::string(".") : path.parent_path().string();
}

// Where a chain of symbolic links leads, followed by their text, so that a
// replacement lands beside the file they name. A link that lives in /proc
// (as /dev/stdout leads to /proc/self/fd/1) names an open descriptor, not a
// place in a directory (descriptor_links.h): the chain stops there.
struct LinkEnd {
  std::string path;
  bool descriptor = false;
  int error = 0;
};

LinkEnd FollowLinks(std::string path) {
  LinkEnd end;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::filesystem::path link(path);
    if (LinksNameDescriptors(DirectoryOf(link).c_str())) {
      end.descriptor = true;
      break;
    }
    if (hops == 40) {
      end.error = ELOOP;
      break;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (error) {
      end.error = error.value();
      break;
    }
    path = target.is_absolute() ? target.string() : (link.parent_path() / target).string();
  }
  end.path = path;
  return end;
}

std::optional<std::string> WriteThrough(const std::string& out, std::string_view bytes,
                                        const struct stat& info) {
  // Our own standard output named through /proc is written on the
  // descriptor itself, so that the shell's position and append mode hold.
  struct stat stdout_info {};
  int fd = -1;
  bool own = fstat(STDOUT_FILENO, &stdout_info) == 0 && SameFile(stdout_info, info);
  if (own) {
    fd = dup(STDOUT_FILENO);
  } else {
    fd = open(out.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) return Reason("cannot write " + Quoted(out), errno);
  int error = WriteAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Reason("cannot write " + Quoted(out), error);
  return std::nullopt;
}

// The new file is written whole under a temporary name in the target's own
// directory and then renamed over it: a reader sees the file as it was or
// the new one, never a part. The owner is kept where the system allows it.
std::optional<std::string> Replace(const std::string& out, const std::string& target,
                                   const struct stat* old, std::string_view bytes) {
  std::filesystem::path path(target);
  std::string temp =
      (std::filesystem::path(DirectoryOf(path)) / ("." + path.filename().string() + ".XXXXXX"))
          .string();
  std::string failure = "cannot write " + Quoted(out);
  TempFileGuard guard;
  int fd = guard.Make(temp);
  if (fd < 0) return Reason("cannot make a new file beside " + Quoted(target), errno);
  int error = WriteAll(fd, bytes);
  // Owner and mode come after the bytes: a write, and a change of owner,
  // by a process without the privilege clears the set-user-ID and
  // set-group-ID bits. Until then only we may read the file.
  mode_t mode = 0;
  if (old != nullptr) {
    // When the file is not ours to give away this fails, and the new file
    // is ours, with the replaced file's mode.
    [[maybe_unused]] int owner_kept = fchown(fd, old->st_uid, old->st_gid);
    mode = old->st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = guard.RenameTo(target);
  if (error == 0) return std::nullopt;
  return Reason(failure, error);
}

}  // namespace

std::optional<std::string> WriteRefusal(mode_t mode, int access_error) {
  // A file with no write permission at all is read-only, and refused as
  // such even for root, whom the kernel would let write it: the replacing
  // rename asks nothing of the file itself, so its mode is all that keeps
  // a protected file from being replaced by mistake.
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
    return std::string("the file is read-only (mode ") + octal + ")";
  }
  if (access_error == 0) return std::nullopt;
  // Denied though some may write it: this user is not among them.
  if (access_error == EACCES) {
    return std::string(std::strerror(EACCES)) + " (this user may not write it)";
  }
  return std::string(std::strerror(access_error));  // a read-only file system, say
}

std::optional<std::string> WriteOut(const std::string& out, std::string_view bytes) {
  struct stat info {};
  bool exists = stat(out.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return Reason(Quoted(out), errno);
  if (exists && S_ISDIR(info.st_mode)) return Reason(Quoted(out), EISDIR);
  LinkEnd end = FollowLinks(out);
  if (end.error != 0) return Reason(Quoted(out), end.error);
  if (exists && (!S_ISREG(info.st_mode) || end.descriptor)) return WriteThrough(out, bytes, info);
  if (end.descriptor) return Reason(Quoted(out), ENOENT);
  if (exists) {
    int may_write = access(end.path.c_str(), W_OK) == 0 ? 0 : errno;
    if (auto refusal = WriteRefusal(info.st_mode, may_write)) {
      return "cannot write " + Quoted(out) + ": " + *refusal + "; nothing written";
    }
  }
  return Replace(out, end.path, exists ? &info : nullptr, bytes);
}
