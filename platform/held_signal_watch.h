#pragma once

/// A descriptor that polls readable while sig, held by the signal mask, is
/// pending: a wait on it wakes for a signal that never comes in, so no
/// handler could tell of it. -1 where the system has none (or none is to
/// be had): a waiter then looks for the signal itself (sigpending) at
/// intervals.
int WatchHeldSignal(int sig);
