#include "helper_threads.h"

#include <sched.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstddef>

namespace {
// Deep enough for the sort's eleven levels and the counting loop.
constexpr std::size_t kHelperStack = 512 * 1024;
}  // namespace

unsigned ProcessorsToRunOn() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
}

unsigned StartHelpers(unsigned wanted, void* (*run)(void*), void* argument, pthread_t* helpers) {
#if defined(__GLIBC__)
  // Helpers allocate seldom, and share the one malloc arena: an arena of
  // their own would take 64 MiB of address space each, which a limit on it
  // would then miss for the nodes.
  mallopt(M_ARENA_MAX, 1);
#endif
  sigset_t held, old;
  sigfillset(&held);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&held, fault);
  pthread_sigmask(SIG_BLOCK, &held, &old);
  pthread_attr_t small_stack;
  pthread_attr_init(&small_stack);
  pthread_attr_setstacksize(&small_stack, kHelperStack);
  unsigned started = 0;
  while (started < wanted && pthread_create(&helpers[started], &small_stack, run, argument) == 0) ++started;
  pthread_attr_destroy(&small_stack);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return started;
}

void JoinHelpers(const pthread_t* helpers, unsigned count) {
  for (unsigned h = 0; h < count; ++h) pthread_join(helpers[h], nullptr);
}
