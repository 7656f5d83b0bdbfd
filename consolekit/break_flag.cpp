/*
 * Keeps the break in a volatile sig_atomic_t, which a signal handler may write.
 */
#include "break_flag.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_break = 0;
}

void NoteBreak() { g_break = 1; }

bool BreakPending() { return g_break != 0; }

void ClearBreak() { g_break = 0; }
