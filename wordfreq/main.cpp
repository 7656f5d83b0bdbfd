#include <new>

#include "console.h"
#include "failure.h"
#include "program_info.h"
#include "run_again_help.h"
#include "wordfreq_help.h"
#include "wordfreq_locations.h"
#include "wordfreq_program.h"

int main(int argc, char** argv) {
  // The options are answered before the terminal is touched; any other
  // argument is ignored. Any allocation that fails, the console's own
  // included, ends here.
  try {
    if (auto status = AnswerArguments(argc, argv, "wordfreq",
                                      {kWordfreqHelpStart, kRunAgainHelp, kWordfreqHelpEnd})) {
      return *status;
    }
    return RunWordfreq();
  } catch (const std::bad_alloc&) {
    FailureStop(Status::OfCode(status_code::kNoMemory), wordfreq_locations::kNoMemory);
  }
}
