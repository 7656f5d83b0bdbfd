// Windows: the system tells the calling thread's stack, lowest address and
// top, at once.
#include <windows.h>

#include "stack_top.h"

std::uintptr_t MainStackTop() {
  ULONG_PTR lowest = 0;
  ULONG_PTR top = 0;
  GetCurrentThreadStackLimits(&lowest, &top);
  return top;
}
