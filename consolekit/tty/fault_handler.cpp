// The faults: handled on a stack of their own, so that even an overflowed
// stack gives the terminal back, and never held by any mask.
#include <csignal>
#include <cstdint>

#include "failure.h"
#include "stack_bounds.h"
#include "tty_shared.h"

namespace tty {

namespace {

// The fault handlers' own stack, and where the main stack may reach.
alignas(16) char g_fault_stack[32 * 1024];
StackBounds g_stack;

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Never put off: returning would run the faulting instruction again. A
// fault that ran out of stack is the no-stack-room stop.
void OnFault(int sig, siginfo_t* info, void*) {
  if (sig == SIGSEGV &&
      IsStackFault(g_stack, info->si_code, reinterpret_cast<std::uintptr_t>(info->si_addr))) {
    LeaveRaw();
    StackOverflowStop();
  }
  EndBy(sig);
}

}  // namespace

// Every signal but the faults, for the masks that hold signals off. A
// fault that comes while it is held is not held: the kernel ends the
// process at once without running any handler, and the terminal would
// stay raw. So no mask ever holds one; the fault handler never returns.
sigset_t AllButFaults() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : kFaults) sigdelset(&set, sig);
  return set;
}

void InstallFaultHandlers() {
  stack_t own{};
  own.ss_sp = g_fault_stack;
  own.ss_size = sizeof g_fault_stack;
  sigaltstack(&own, nullptr);
  struct sigaction fault {};
  fault.sa_sigaction = OnFault;
  fault.sa_mask = AllButFaults();
  fault.sa_flags = SA_ONSTACK | SA_SIGINFO;
  for (int sig : kFaults) sigaction(sig, &fault, nullptr);
  // Read once the handlers are in: a stack that runs out while it is read
  // is a fault like any other, and the bounds are known before raw mode.
  g_stack = ReadStackBounds();
}

}  // namespace tty
