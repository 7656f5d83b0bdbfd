#include "program_info.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "char_class.h"
#include "hex_digits.h"
#include "program_name.h"
#include "program_version.h"
#include "standard_streams.h"
#include "write_all.h"
#include "write_signals.h"

namespace {

enum class Ask { kRun, kHelp, kVersion };

// Writes the parts, then the line end, to standard error; a failure to
// write there has nowhere else to go.
void Complain(std::initializer_list<std::string_view> parts) {
  std::string line;
  for (std::string_view part : parts) line.append(part);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

// An argument as a message quotes it: printable ASCII as it is, a
// backslash as \\, every other byte as \xHH, so that nothing a user typed
// can act on the terminal the message goes to. A quote that would be longer
// than kMostQuoted bytes ends after the bytes that fit whole, with "...".
std::string QuoteArgument(std::string_view argument) {
  std::string quoted;
  for (char c : argument) {
    std::size_t before = quoted.size();
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      quoted += "\\\\";
    } else if (IsPrintableAscii(byte)) {
      quoted += c;
    } else {
      AppendHexEscape(quoted, byte);
    }
    if (quoted.size() > kMostQuoted) {
      quoted.resize(before);
      quoted += "...";
      break;
    }
  }
  return quoted;
}

}  // namespace

int WriteVersion(int fd, std::string_view name) {
  for (std::string_view part :
       {name, std::string_view(" "), std::string_view(kProgramVersion), std::string_view("\n")}) {
    if (int error = WriteAll(fd, part)) return error;
  }
  return 0;
}

std::optional<int> AnswerArguments(int argc, const char* const* argv, std::string_view name,
                                   std::initializer_list<std::string_view> help) {
  // The first thing a program does: where the system keeps no invoked
  // name, messages take it from here.
  TakeStandardStreamsAsBytes();
  if (argc > 0) NoteProgramName(argv[0]);
  Ask ask = Ask::kRun;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    Ask option = Ask::kRun;
    if (argument == "-h" || argument == "--help") {
      option = Ask::kHelp;
    } else if (argument == "-V" || argument == "--version") {
      option = Ask::kVersion;
    } else {
      Complain(
          {name, ": unknown option '", QuoteArgument(argument), "' (try '", name, " --help')"});
      return 2;
    }
    if (ask == Ask::kRun) ask = option;
  }
  if (ask == Ask::kRun) return std::nullopt;
  LetBrokenPipeEnd();
  int error = 0;
  if (ask == Ask::kHelp) {
    for (std::string_view part : help) {
      if ((error = WriteAll(STDOUT_FILENO, part)) != 0) break;
    }
  } else {
    error = WriteVersion(STDOUT_FILENO, name);
  }
  if (error == 0) return 0;
  Complain({name, ask == Ask::kHelp ? ": cannot write the help: " : ": cannot write the version: ",
            std::strerror(error)});
  return 1;
}
