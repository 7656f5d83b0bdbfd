#pragma once

#include <cstdint>

/// Plain code that can run long (a file read that waits or never ends, the
/// ordering of a big tree) acts on a pending Ctrl-Break through this hook,
/// knowing nothing of the console: the console registers what acting means
/// when it attaches, as it registers its release before a stop.

/// Registers check, which ends the process when a Ctrl-Break is pending
/// ("^C", a line end, the terminal given back, exit status 255) and
/// otherwise returns at the cost of a flag test.
void SetBreakCheck(void (*check)());

/// Runs the registered check; does nothing while none is registered.
void ActOnPendingBreak();

/// How many steps long work (the walk and the linking of a tree, the word
/// sort, the rehash of the word index) takes between two looks at a pending
/// Ctrl-Break: a big tree takes long enough that it must act in between,
/// and a look costs a system call.
inline constexpr std::uint32_t kNodesBetweenBreakChecks = 1 << 16;

/// The one pace of those looks: a look once a stretch of
/// kNodesBetweenBreakChecks steps, however the steps are split among the
/// loops and ranges of the work, the thousands of small ranges of a sort
/// included.
class BreakPace {
 public:
  void Step() {
    if (--left_ == 0) {
      left_ = kNodesBetweenBreakChecks;
      ActOnPendingBreak();
    }
  }

 private:
  std::uint32_t left_ = kNodesBetweenBreakChecks;
};
