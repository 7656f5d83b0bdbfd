#include <new>

#include "console.h"
#include "custindex_locations.h"
#include "custindex_program.h"
#include "failure.h"

int main() {
  // Any allocation that fails, the console's own included, ends here.
  try {
    return RunCustindex();
  } catch (const std::bad_alloc&) {
    FailureStop(io_status::kNoMemory, custindex_locations::kNoMemory);
  }
}
