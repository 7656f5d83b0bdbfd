#include <new>

#include "console.h"
#include "custindex_help.h"
#include "custindex_locations.h"
#include "custindex_program.h"
#include "failure.h"
#include "program_info.h"
#include "run_again_help.h"

int main(int argc, char** argv) {
  // The options are answered before the terminal is touched; any other
  // argument is ignored. Any allocation that fails, the console's own
  // included, ends here.
  try {
    if (auto status = AnswerArguments(argc, argv, "custindex",
                                      {kCustindexHelpStart, kRunAgainHelp, kCustindexHelpEnd})) {
      return *status;
    }
    return RunCustindex();
  } catch (const std::bad_alloc&) {
    FailureStop(Status::OfCode(status_code::kNoMemory), custindex_locations::kNoMemory);
  }
}
