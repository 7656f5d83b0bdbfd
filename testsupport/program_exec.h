#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "program_launcher_words.h"

/// Starts program in place of this process, as execv does, with argv (the
/// name it is started as first, then its arguments, then a null): through
/// the build's launcher when the programs under test are another
/// processor's, which is given the name with its argv[0] option, then the
/// program and its arguments. Returns only when the exec fails.
inline void ExecProgram(const char* program, char* const* argv) {
  if (kLauncherWords[0] == nullptr) {
    execv(program, argv);
    return;
  }
  std::vector<char*> words;
  for (const char* const* word = kLauncherWords; *word != nullptr; ++word) {
    words.push_back(const_cast<char*>(*word));
  }
  // A launcher with no way to name argv[0] (wine) starts the program as
  // it is named.
  if (kLauncherArgv0Option[0] != '\0') {
    words.push_back(const_cast<char*>(kLauncherArgv0Option));
    words.push_back(argv[0]);
  }
  words.push_back(const_cast<char*>(program));
  for (char* const* argument = argv + 1; *argument != nullptr; ++argument)
    words.push_back(*argument);
  words.push_back(nullptr);
  execvp(words[0], words.data());  // the launcher may be named without its folder
}

/// The same with the arguments listed: ExecProgramWith(program, name, "show", nullptr).
template <typename... Arguments>
void ExecProgramWith(const char* program, Arguments... arguments) {
  char* argv[] = {const_cast<char*>(static_cast<const char*>(arguments))...};
  ExecProgram(program, argv);
}

/// The words a shell command starts program with: the launcher's first,
/// when there is one. The program's path and the launcher's words hold no
/// character the shell would take apart.
inline std::string ShellCommandOf(const std::string& program) {
  std::string command;
  for (const char* const* word = kLauncherWords; *word != nullptr; ++word) {
    command += *word;
    command += ' ';
  }
  return command + program;
}
