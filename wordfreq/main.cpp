/*
 * Starts the program by handing RunWordfreq and its help texts to RunProgram.
 */
#include "program_main.h"
#include "run_again_help.h"
#include "wordfreq_help.h"
#include "wordfreq_locations.h"
#include "wordfreq_program.h"

// Whatever RunProgram returns becomes the process's exit status.
int main(int argc, char** argv) {
  return RunProgram(argc, argv, "wordfreq", {kWordfreqHelpStart, kRunAgainHelp, kWordfreqHelpEnd},
                    RunWordfreq, wordfreq_locations::kNoMemory);
}
