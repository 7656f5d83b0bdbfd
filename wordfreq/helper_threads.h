#pragma once

#include <pthread.h>

/// Threads that share a long piece of work with the one that starts them.
/// Helpers hold every signal but the faults, so that the console's
/// handlers run on the starting thread as ever, and a fault on a helper
/// still gives the terminal back. Their stacks are small: stacks kept for
/// reuse after the helpers end then hold little address space, which a
/// limit may bound for the nodes of the next pass.

/// The processors this process may run on (a taskset or a container may
/// allow fewer than the machine has), at least one.
unsigned ProcessorsToRunOn();

/// Starts up to wanted helpers, each running run(argument), into helpers;
/// returns how many started. One that cannot be started leaves its share
/// to the others.
unsigned StartHelpers(unsigned wanted, void* (*run)(void*), void* argument, pthread_t* helpers);

/// Waits for each of count helpers to end.
void JoinHelpers(const pthread_t* helpers, unsigned count);
