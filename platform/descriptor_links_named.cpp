// Without a file system type to ask, by the folder's real name: the
// descriptor folders of a process file system (/proc/N/fd, and a thread's
// /proc/N/task/M/fd) and /dev/fd.
#include <limits.h>
#include <stdlib.h>

#include <cctype>
#include <cstring>

#include "descriptor_links.h"

namespace {
// Skips "/" and the digits of a number at text; nullptr when none is there.
const char* AfterNumber(const char* text) {
  if (*text != '/' || !std::isdigit(static_cast<unsigned char>(text[1]))) return nullptr;
  ++text;
  while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
  return text;
}

bool IsProcessDescriptorFolder(const char* path) {
  if (std::strncmp(path, "/proc", 5) != 0) return false;
  const char* rest = AfterNumber(path + 5);
  if (rest == nullptr) return false;
  if (std::strncmp(rest, "/task", 5) == 0) rest = AfterNumber(rest + 5);
  return rest != nullptr && std::strcmp(rest, "/fd") == 0;
}
}  // namespace

bool LinksNameDescriptors(const char* folder) {
  char real[PATH_MAX];
  if (realpath(folder, real) == nullptr) return false;
  return std::strcmp(real, "/dev/fd") == 0 || IsProcessDescriptorFolder(real);
}
