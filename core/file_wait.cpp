/*
 * Keeps the two hooks that RetryInterrupted calls around every try, null until registered.
 */
#include "file_wait.h"

namespace file_wait_detail {
void (*g_let_in)() = nullptr;
void (*g_hold_again)() = nullptr;
}  // namespace file_wait_detail

void SetFileWaitSignals(void (*let_in)(), void (*hold_again)()) {
  file_wait_detail::g_let_in = let_in;
  file_wait_detail::g_hold_again = hold_again;
}
