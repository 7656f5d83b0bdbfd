/*
 * Checks how a fault is recognised as the stack running out, first against made-up bounds, where
 * arithmetic alone settles the answer, then against the bounds of the running process. Made-up
 * bounds must not lead to a page probe, whose result would depend on what is mapped there. The
 * tests share no state: each builds or reads its own bounds.
 */
#include "stack_bounds.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "emulation.h"

namespace {

TEST(StackBoundsTest, AFaultInTheStacksReachOrJustBelowIsAnOverflow) {
  // Addresses a 32-bit process has too.
  const StackBounds kStack{0xbf000000, 64 << 10};  // may reach down to 0xbeff0000
  struct Case {
    const char* name;
    StackBounds bounds;
    std::uintptr_t address;
    bool overflow;
  };
  // With the 1 MiB guard gap, addresses from 0xbeef0000 up to but not including 0xbf000000 count:
  // 512 KiB below the reach is in, 4 MiB below is out.
  const Case kCases[] = {
      {"just below the reach", kStack, 0xbeff0000 - 8, true},
      {"in the gap below the reach", kStack, 0xbeff0000 - (512 << 10), true},
      {"inside the stack", kStack, 0xbefff000, true},
      {"far below the stack", kStack, 0xbeff0000 - (4 << 20), false},
      {"above the stack", kStack, 0xbf000010, false},
      {"a null pointer", kStack, 0, false},
      {"no limit known", StackBounds{0xbf000000, 0}, 0xbeff0000 - 8, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsStackOverflow(c.bounds, c.address), c.overflow);
  }
}

TEST(StackBoundsTest, ThisProcessHasItsStackFound) {
  StackBounds bounds = ReadStackBounds();
  int here = 0;
  if (bounds.limit == 0) GTEST_SKIP() << "the stack has no limit here";
  EXPECT_TRUE(IsStackOverflow(bounds, reinterpret_cast<std::uintptr_t>(&here)));
  EXPECT_GT(bounds.top, reinterpret_cast<std::uintptr_t>(&here));
}

}  // namespace

namespace {

TEST(StackBoundsTest, OnlyAFaultTheKernelRaisedIsTheStacks) {
  // 20 KiB is under the 128 KiB frame room, so StackNearItsLimit returns true before probing; the
  // SI_KERNEL row depends on that.
  const StackBounds kTiny{0xbf000000, 20 << 10};  // near its limit from the start
  const std::uintptr_t kInReach = 0xbf000000 - 64;
  struct Case {
    const char* name;
    int si_code;
    std::uintptr_t address;
    bool stack;
  };
  const Case kCases[] = {
      {"a fault in the stack's reach", SEGV_MAPERR, kInReach, true},
      {"a fault on a guarded page in reach", SEGV_ACCERR, kInReach, true},
      {"a fault far from the stack", SEGV_MAPERR, 0x1000, false},
      {"sent with sigqueue, an address in reach", SI_QUEUE, kInReach, false},
      {"sent with kill", SI_USER, kInReach, false},
      {"the kernel's own, naming no address", SI_KERNEL, 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsStackFault(kTiny, c.si_code, c.address), c.stack);
  }
}

TEST(StackBoundsTest, AStackFarFromItsLimitIsNotNearIt) {
  SKIP_WHERE(kUnderEmulation, kStackUnderEmulation);
  StackBounds bounds = ReadStackBounds();
  // Also skips a limit of 0. From 1 MiB up, the probed page lies at least 896 KiB below the top,
  // expected to be still unmapped.
  if (bounds.limit < (1 << 20)) GTEST_SKIP() << "the stack's limit is small or unknown here";
  EXPECT_FALSE(StackNearItsLimit(bounds));
  EXPECT_FALSE(IsStackFault(bounds, SI_KERNEL, 0));
}

}  // namespace
