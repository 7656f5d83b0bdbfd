// The C library keeps the invoked name (glibc, musl).
#include <errno.h>

#include "program_name.h"

const char* ProgramName() { return program_invocation_short_name; }
void NoteProgramName(const char*) {}
