/*
 * Runs a program's body unless its arguments already settle the exit status, catching
 * std::bad_alloc from either step.
 */
#include "program_main.h"

#include <new>

#include "program_info.h"

int RunProgram(int argc, char** argv, std::string_view name,
               std::initializer_list<std::string_view> help, int (*run)(),
               const FailurePlace& no_memory) {
  try {
    // Tests presence, not value: a status of 0 also returns here without calling run.
    if (auto status = AnswerArguments(argc, argv, name, help)) return *status;
    return run();
  } catch (const std::bad_alloc&) {
    FailureStop(Status::OfCode(status_code::kNoMemory), no_memory);
  }
}
