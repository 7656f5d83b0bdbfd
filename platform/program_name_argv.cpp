// The name noted from argv[0] at start, where the C library keeps none
// that POSIX names.
#include <string.h>

#include "program_name.h"

namespace {
const char* g_name = "?";
}  // namespace

const char* ProgramName() { return g_name; }

void NoteProgramName(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return;
  const char* slash = strrchr(argv0, '/');
  g_name = slash != nullptr ? slash + 1 : argv0;
}
