/*
 * Gives RunProgram the help text in three parts, the function to run and the place reported when
 * memory runs out.
 */
#include "custindex_help.h"
#include "custindex_locations.h"
#include "custindex_program.h"
#include "program_main.h"
#include "run_again_help.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, "custindex",
                    {kCustindexHelpStart, kRunAgainHelp, kCustindexHelpEnd}, RunCustindex,
                    custindex_locations::kNoMemory);
}
