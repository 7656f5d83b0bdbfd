#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "failure.h"

/// The one shape of both programs' main: the options answered before the
/// terminal is touched (any other argument is ignored), then run; any
/// allocation that fails, the console's own included, ends as the
/// no-memory stop at no_memory.
int RunProgram(int argc, char** argv, std::string_view name,
               std::initializer_list<std::string_view> help, int (*run)(),
               const FailurePlace& no_memory);

/// Notes a tree's size after an insert, before the insert's status is
/// looked at: the line that explains a memory failure names it.
template <typename Tree>
Status NoteSize(std::uint64_t& noted, const Tree& tree, Status status) {
  noted = tree.size();
  return status;
}
