/*
 * Holds one check for the whole process; registering another replaces it.
 */
#include "break_check.h"

namespace {
void (*g_check)() = nullptr;
}

void SetBreakCheck(void (*check)()) { g_check = check; }

void ActOnPendingBreak() {
  if (g_check != nullptr) g_check();
}
