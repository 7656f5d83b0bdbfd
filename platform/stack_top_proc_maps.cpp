// Linux names the main stack's mapping "[stack]" in /proc/self/maps.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "stack_top.h"

std::uintptr_t MainStackTop() {
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return 0;
  std::uintptr_t top = 0;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    std::uintptr_t start = 0, end = 0;
    // A line starts with the mapping's range in hex: "7ffc1000-7ffc3000 ... [stack]" gives
    // 0x7ffc3000, the first address past the stack. With no such line, top stays 0, meaning
    // unknown.
    if (std::strstr(line, "[stack]") != nullptr &&
        std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &start, &end) == 2) {
      top = end;
      break;
    }
  }
  std::fclose(maps);
  return top;
}
