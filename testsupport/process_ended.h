#pragma once

/// What a test sees when the console ends the process: the console is given
/// ThrowProcessEnded as its way to end, so that the test can catch the end
/// and look at its status instead of exiting.
struct ProcessEnded {
  int status;
};

inline void ThrowProcessEnded(int status) { throw ProcessEnded{status}; }
