#pragma once

/// Calls each once with every signal whose default action ends the process,
/// but for the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS),
/// SIGINT and SIGKILL: the ones a program catches to give the terminal back
/// before it ends by them.
void ForEachEndingSignal(void (*each)(int sig));
