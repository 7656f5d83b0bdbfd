#pragma once

// What a test does in a child it has forked, before the program under test
// takes its place: the same for a program run in a pseudo-terminal and for
// one whose streams are pipes.
#include <grp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "program_exec.h"

/// Each resource limit set, soft and hard alike; false when one is refused.
inline bool SetLimits(const std::vector<std::pair<int, rlim_t>>& limits) {
  for (const auto& [resource, value] : limits) {
    rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) return false;
  }
  return true;
}

/// Becomes this user and group, with no other groups (the test must be
/// root); false when that is refused.
inline bool BecomeUser(uid_t uid, gid_t gid) {
  return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

/// Nothing the test runner left open leaks into the program: an open-file
/// limit counts only what the program opens itself.
inline void CloseInheritedDescriptors() {
  if (syscall(SYS_close_range, 3u, ~0u, 0u) == 0) return;
  // A kernel or an emulator without close_range: each one in turn.
  for (int fd = 3; fd < 1024; ++fd) close(fd);
}

/// Starts program as started_as with arguments, through the launcher of
/// another processor's programs unless own (a program of this machine's,
/// such as a shell). Returns only when the exec fails.
inline void ExecAs(const std::string& program, const std::string& started_as,
                   const std::vector<std::string>& arguments, bool own = false) {
  std::vector<char*> argv{const_cast<char*>(started_as.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (own) {
    execv(program.c_str(), argv.data());
  } else {
    ExecProgram(program.c_str(), argv.data());
  }
}
