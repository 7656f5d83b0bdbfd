#include "stack_bounds.h"

#include <gtest/gtest.h>

namespace {

TEST(StackBoundsTest, AFaultInTheStacksReachOrJustBelowIsAnOverflow) {
  const StackBounds kStack{0x7fff00000000, 64 << 10};  // may reach down to 0x7ffeffff0000
  struct Case {
    const char* name;
    StackBounds bounds;
    std::uintptr_t address;
    bool overflow;
  };
  const Case kCases[] = {
      {"just below the reach", kStack, 0x7ffeffff0000 - 8, true},
      {"in the gap below the reach", kStack, 0x7ffeffff0000 - (512 << 10), true},
      {"inside the stack", kStack, 0x7ffefffff000, true},
      {"far below the stack", kStack, 0x7ffeffff0000 - (4 << 20), false},
      {"above the stack", kStack, 0x7fff00000010, false},
      {"a null pointer", kStack, 0, false},
      {"no limit known", StackBounds{0x7fff00000000, 0}, 0x7ffeffff0000 - 8, false},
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
