#include "word_index.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<WordNode> Nodes(int count) {
  std::vector<WordNode> nodes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) nodes[static_cast<std::size_t>(i)].word = Str10("w" + std::to_string(i));
  return nodes;
}

// Growth that finds no memory leaves the index as it was: every node is
// still found, and room within the table is still made.
TEST(WordIndexTest, GrowthWithoutMemoryKeepsTheTable) {
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "AddressSanitizer stops at an allocation this large instead of failing it";
#endif
  const std::vector<WordNode> nodes = Nodes(3000);
  WordIndex index;
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    ASSERT_TRUE(index.Reserve(i + 1, nodes.data()));
    index.Add(i, nodes[i].word.Hash());
  }
  // A table for this many entries is larger than any address space.
  EXPECT_FALSE(index.Reserve(std::size_t{1} << 46, nodes.data()));
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    ASSERT_EQ(index.Find(nodes[i].word, nodes[i].word.Hash(), nodes.data()), i) << i;
  }
  EXPECT_EQ(index.Find(Str10("absent"), Str10("absent").Hash(), nodes.data()), WordIndex::kAbsent);
  EXPECT_TRUE(index.Reserve(nodes.size() + 1, nodes.data()));
}

}  // namespace
