#include <new>

#include "console.h"
#include "failure.h"
#include "wordfreq_locations.h"
#include "wordfreq_program.h"

int main() {
  // Any allocation that fails, the console's own included, ends here.
  try {
    return RunWordfreq();
  } catch (const std::bad_alloc&) {
    FailureStop(io_status::kNoMemory, wordfreq_locations::kNoMemory);
  }
}
