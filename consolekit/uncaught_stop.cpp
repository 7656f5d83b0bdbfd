#include "uncaught_stop.h"

#include <cxxabi.h>

#include <cstdlib>
#include <new>
#include <typeinfo>

#include "console.h"
#include "console_release.h"
#include "io_status.h"

namespace {
constexpr Location kUncaughtAt{0x3000, 0x00F0};

// Looks at the exception's type without rethrowing it: a rethrow takes
// memory of its own, and memory may be what ran out.
bool NoMemoryWasThrown() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type == nullptr || *type == typeid(std::bad_alloc) ||
         *type == typeid(std::bad_array_new_length);
}
}  // namespace

void StopOnUncaughtException() {
  if (NoMemoryWasThrown()) FailureStop(io_status::kNoMemory, kUncaughtAt);
  ReleaseConsole();
  std::abort();
}
