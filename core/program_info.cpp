#include "program_info.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "program_version.h"
#include "write_all.h"

int WriteVersion(int fd, std::string_view name) {
  for (std::string_view part :
       {name, std::string_view(" "), std::string_view(kProgramVersion), std::string_view("\n")}) {
    if (int error = WriteAll(fd, part)) return error;
  }
  return 0;
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view name,
                                       std::initializer_list<std::string_view> help) {
  if (argc != 2) return std::nullopt;
  std::string_view argument = argv[1];
  bool wants_help = argument == "--help";
  if (!wants_help && argument != "--version") return std::nullopt;
  std::signal(SIGPIPE, SIG_DFL);
  int error = 0;
  if (wants_help) {
    for (std::string_view part : help) {
      if ((error = WriteAll(STDOUT_FILENO, part)) != 0) break;
    }
  } else {
    error = WriteVersion(STDOUT_FILENO, name);
  }
  if (error == 0) return 0;
  for (std::string_view part :
       {name,
        std::string_view(wants_help ? ": cannot write the help: " : ": cannot write the version: "),
        std::string_view(std::strerror(error)), std::string_view("\n")}) {
    if (WriteAll(STDERR_FILENO, part) != 0) break;
  }
  return 1;
}
