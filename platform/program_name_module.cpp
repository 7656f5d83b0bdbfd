// Windows: the name of the program's own file, without its folder and
// without ".exe", so that messages read "wordfreq: ..." however it was
// started. The system answers it at any time; argv[0] is not needed.
#include <windows.h>

#include <cstring>

#include "program_name.h"

namespace {
char g_name[MAX_PATH] = "?";
bool g_read = false;

void ReadModuleName() {
  g_read = true;
  char path[MAX_PATH];
  DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
  if (size == 0 || size >= sizeof path) return;
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '\\' || *at == '/') name = at + 1;
  }
  std::size_t length = std::strlen(name);
  if (length > 4 && _stricmp(name + length - 4, ".exe") == 0) length -= 4;
  std::memcpy(g_name, name, length);
  g_name[length] = '\0';
}
}  // namespace

const char* ProgramName() {
  if (!g_read) ReadModuleName();
  return g_name;
}

void NoteProgramName(const char*) {
  if (!g_read) ReadModuleName();
}
