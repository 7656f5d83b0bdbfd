#include "word_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<WordNode> Nodes(int count) {
  std::vector<WordNode> nodes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    nodes[static_cast<std::size_t>(i)].word = Str10("w" + std::to_string(i));
  return nodes;
}

// Words whose hashes meet in one slot, with one tag or with tags that
// differ: each is found as itself, and a word not indexed is absent.
TEST(WordIndexTest, WordsInTheSameSlotAreToldApart) {
  const std::vector<WordNode> nodes = Nodes(200);
  const std::uint64_t kSlot = 0x2A;
  auto hash_of = [&](std::uint32_t i) {
    // Even nodes share one tag, odd ones each have their own (high bits).
    return kSlot | (i % 2 == 0 ? std::uint64_t{0xABCD} << 48 : std::uint64_t{i} << 40);
  };
  WordIndex index;
  ASSERT_TRUE(index.Reserve(nodes.size(), nodes.data()));
  for (std::uint32_t i = 0; i < nodes.size(); ++i) index.Add(i, hash_of(i));
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    ASSERT_EQ(index.Find(nodes[i].word, hash_of(i), nodes.data()), i) << i;
  }
  EXPECT_EQ(index.Find(Str10("absent"), hash_of(0), nodes.data()), kNoNode);
  EXPECT_EQ(index.Find(Str10("absent"), hash_of(1), nodes.data()), kNoNode);
  // Growing indexes them again by their own hashes.
  ASSERT_TRUE(index.Reserve(5000, nodes.data()));
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    ASSERT_EQ(index.Find(nodes[i].word, nodes[i].word.Hash(), nodes.data()), i) << i;
  }
}

// Growth that cannot be had leaves the index as it was: every node is
// still found, and room within the table is still made. A table larger
// than memory, or than the system can address or a slot can number, is
// refused alike, never wrapped round to a small one.
TEST(WordIndexTest, GrowthWithoutMemoryKeepsTheTable) {
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "AddressSanitizer stops at an allocation this large instead of failing it";
#endif
  constexpr int kSizeBits = std::numeric_limits<std::size_t>::digits;
  struct Case {
    const char* name;
    std::size_t entries;
  };
  const Case kCases[] = {
      // 2^29 entries on a 32-bit system, 2^61 on a 64-bit one.
      {"an eighth of the address space", std::size_t{1} << (kSizeBits - 3)},
      {"half the address space", std::size_t{1} << (kSizeBits - 1)},
      {"the most a size holds", SIZE_MAX},
      {"more than a slot can number", std::size_t{0xFFFFFFFF}},
  };
  const std::vector<WordNode> nodes = Nodes(3000);
  WordIndex index;
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    ASSERT_TRUE(index.Reserve(i + 1, nodes.data()));
    index.Add(i, nodes[i].word.Hash());
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(index.Reserve(c.entries, nodes.data()));
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      ASSERT_EQ(index.Find(nodes[i].word, nodes[i].word.Hash(), nodes.data()), i) << i;
    }
    EXPECT_EQ(index.Find(Str10("absent"), Str10("absent").Hash(), nodes.data()), kNoNode);
    EXPECT_TRUE(index.Reserve(nodes.size() + 1, nodes.data()));
  }
}

}  // namespace
