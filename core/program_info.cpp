/*
 * Scans a program's options to the end before answering one, so that no help or version text is
 * written when an unknown option follows. AnswerArguments either refuses through RefuseUsage or
 * passes the first option found to Answer. Write errors come back as return values, which Answer
 * turns into an exit status; both ways of failing report through Complain.
 */
#include "program_info.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "program_name.h"
#include "program_version.h"
#include "standard_streams.h"
#include "write_all.h"
#include "write_signals.h"

namespace {

// Writes "NAME VERSION" and a line end; 0, or the error number of the
// failed write.
int WriteVersion(std::string_view name) {
  for (std::string_view part :
       {name, std::string_view(" "), std::string_view(kProgramVersion), std::string_view("\n")}) {
    if (int error = WriteAll(STDOUT_FILENO, part)) return error;
  }
  return 0;
}

}  // namespace

void NoteProgramStart(int argc, const char* const* argv) {
  TakeStandardStreamsAsBytes();
  // With argc 0, argv[0] is the null that ends the array, not a name.
  if (argc > 0) NoteProgramName(argv[0]);
}

void Complain(std::string_view name, std::initializer_list<std::string_view> parts) {
  // Joined first, so that the line goes out in one WriteAll call, not piece by piece.
  std::string line(name);
  line += ": ";
  for (std::string_view part : parts) line.append(part);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

int RefuseUsage(std::string_view name, std::string_view problem) {
  Complain(name, {problem, " (try '", name, " --help')"});
  return 2;
}

int Answer(Asked asked, std::string_view name, std::initializer_list<std::string_view> help) {
  // Has to come before the first write, which may already meet a pipe without a reader.
  LetBrokenPipeEnd();
  int error = 0;
  if (asked == Asked::kHelp) {
    for (std::string_view part : help) {
      if ((error = WriteAll(STDOUT_FILENO, part)) != 0) break;
    }
  } else {
    error = WriteVersion(name);
  }
  if (error == 0) return 0;
  Complain(name, {asked == Asked::kHelp ? "cannot write the help: " : "cannot write the version: ",
                  std::strerror(error)});
  return 1;
}

std::optional<int> AnswerArguments(int argc, const char* const* argv, std::string_view name,
                                   std::initializer_list<std::string_view> help) {
  NoteProgramStart(argc, argv);
  std::optional<Asked> asked;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Tested before the option names, which would refuse "--" as unknown.
    if (argument == "--") break;
    // The size test also keeps argument[0] from being read in an empty argument.
    if (argument.size() < 2 || argument[0] != '-') continue;
    Asked option = Asked::kHelp;
    if (argument == "-h" || argument == "--help") {
      option = Asked::kHelp;
    } else if (argument == "-V" || argument == "--version") {
      option = Asked::kVersion;
    } else {
      return RefuseUsage(name, "unknown option '" + QuoteBytes(argument) + "'");
    }
    // The scan goes on after a match: "--version --help" answers with the version, but "--help -x"
    // returns 2.
    if (!asked) asked = option;
  }
  if (!asked) return std::nullopt;
  return Answer(*asked, name, help);
}
