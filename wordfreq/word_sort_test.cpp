#include "word_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "break_hook.h"

namespace {

// A big sort takes long enough that a Ctrl-Break must end it while it
// runs, not only once the linking after it looks: a break made pending at
// the sort's first look is acted on at a later look of the sort itself.
TEST(WordSortTest, ABreakThatComesWhileSortingEndsTheSort) {
  constexpr std::size_t kWords = 1 << 18;
  std::mt19937 random(7);
  std::vector<WordNode> nodes(kWords);
  for (WordNode& node : nodes) node.word = Str10(std::to_string(random() % 100000000));
  // Each node carries its place before the sort in its left link.
  for (std::uint32_t i = 0; i < kWords; ++i) nodes[i].left = i;
  std::vector<unsigned char> digits(kWords);

  BreakHook hook;
  int looks = 0;
  BreakHook::on_look = [&] {
    if (++looks == 1) BreakHook::pending = true;
  };
  EXPECT_THROW(SortNodesByWord(nodes.data(), digits.data(), kWords), BreakActedOn);
  EXPECT_EQ(looks, 1);

  // Without a break the same sort runs to its end, each node moved whole.
  // A look costs a system call, so it comes once a stretch of 65,536 nodes
  // handled, not once for each of the thousands of small ranges: each node
  // is handled at most twice a level (its digit counted, then the node
  // moved), at most eleven levels deep.
  for (std::uint32_t i = 0; i < kWords; ++i) nodes[i].left = i;
  std::vector<WordNode> before = nodes;
  looks = 0;
  BreakHook::on_look = [&] { ++looks; };
  SortNodesByWord(nodes.data(), digits.data(), kWords);
  EXPECT_LE(looks, 2 * 11 * kWords / 65536);
  EXPECT_TRUE(std::is_sorted(nodes.begin(), nodes.end(),
                             [](const WordNode& a, const WordNode& b) { return a.word < b.word; }));
  for (std::uint32_t i = 0; i < kWords; i += 997) {
    EXPECT_EQ(nodes[i].word, before[nodes[i].left].word);
  }
}

// The stretch between looks runs on across ranges: a list whose first
// bytes spread the words over hundreds of small ranges is looked at as
// often, for the work the sort does in them, as one big range would be.
TEST(WordSortTest, LooksComeAtTheSamePaceInManySmallRanges) {
  constexpr std::size_t kWords = 1 << 20;
  std::mt19937 random(11);
  std::vector<WordNode> nodes(kWords);
  for (WordNode& node : nodes) {
    std::string word(1, static_cast<char>(1 + random() % 250));
    word += std::to_string(random() % 100000000);
    node.word = Str10(word);
  }
  std::vector<unsigned char> digits(kWords);
  BreakHook hook;
  int looks = 0;
  BreakHook::on_look = [&] { ++looks; };
  SortNodesByWord(nodes.data(), digits.data(), kWords);
  // The first byte's level handles every node twice; below it each of the
  // 250 ranges holds about 4,000 words, far fewer than a stretch, and is
  // sorted on the next bytes, where most nodes are handled twice again.
  EXPECT_GE(looks, 3 * kWords / 65536);
  EXPECT_LE(looks, 2 * 11 * kWords / 65536);
}

}  // namespace
