/*
 * Checks AccountTree against walks written out by hand and against PlainTree, fed the same keys in
 * the same order. Where input may repeat, accounts go in the way a load would put them: Holds is
 * asked first, and only a new account is inserted, numbered by its index in the input. Links and
 * root mean something only after Build, which the Walk helper calls itself, so tests insert
 * everything before they walk or compare shapes.
 */
#include "accounttree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "plain_tree.h"
#include "tree_shape.h"

namespace {

CustomerRecord Account(int account) {
  CustomerRecord record;
  record.account = static_cast<std::int16_t>(account);
  return record;
}

std::string Shape(const PlainTree<int>& plain) {
  return plain.Shape([](const auto& node) { return std::to_string(node.key); });
}

std::string Shape(const AccountTree& tree) {
  return IndexTreeShape(tree.nodes(), tree.root(), kNoNode,
                        [](const AccountNode& node) { return std::to_string(node.account); });
}

// (account, record number) in walk order, once the tree is built.
std::vector<std::pair<int, std::int64_t>> Walk(AccountTree& tree) {
  tree.Build();
  std::vector<std::pair<int, std::int64_t>> nodes;
  tree.WalkInOrder(
      [&](const AccountNode& node) { nodes.emplace_back(node.account, node.recordNumber); });
  return nodes;
}

TEST(AccountTreeTest, DuplicatesAndSignedOrder) {
  using Walked = std::vector<std::pair<int, std::int64_t>>;
  struct Case {
    const char* name;
    std::vector<int> accounts;
    int duplicates;
    Walked walk;
  };
  // Record numbers are places in the input, counting skipped duplicates: in 5, 5, 3 the second 5
  // is dropped, yet 3 keeps number 2, so the walk gives (3, 2) and then (5, 0).
  const Case kCases[] = {
      {"5, 5, 3", {5, 5, 3}, 1, {{3, 2}, {5, 0}}},
      {"three of one account", {7, 7, 7}, 2, {{7, 0}}},
      {"signed order", {1, -1, 0}, 0, {{-1, 1}, {0, 2}, {1, 0}}},
      {"extremes", {32767, -32768, 0}, 0, {{-32768, 1}, {0, 2}, {32767, 0}}},
      {"single record", {517}, 0, {{517, 0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AccountTree tree;
    int duplicates = 0;
    for (std::size_t i = 0; i < c.accounts.size(); ++i) {
      if (tree.Holds(static_cast<std::int16_t>(c.accounts[i]))) {
        ++duplicates;
        continue;
      }
      ASSERT_TRUE(tree.InsertAccount(Account(c.accounts[i]), static_cast<std::int64_t>(i)).ok());
    }
    EXPECT_EQ(duplicates, c.duplicates);
    EXPECT_EQ(Walk(tree), c.walk);
  }
}

TEST(AccountTreeTest, BuildsTheTreeOfThePlainDescentForAnyOrder) {
  std::vector<int> all(65536);
  std::iota(all.begin(), all.end(), -32768);
  std::vector<int> random = all;
  std::shuffle(random.begin(), random.end(), std::mt19937(7));
  // Chains cost the plain descent n squared: a few thousand keys show the shape.
  std::vector<int> ascending(all.begin() + 20000, all.begin() + 24000);
  std::vector<int> descending(ascending.rbegin(), ascending.rend());
  std::vector<int> zigzag;
  // Takes the lowest key left, then the highest, closing in on the middle. The test on --j keeps
  // the middle key of an odd count from going in twice: three keys give first, last, middle.
  for (std::size_t i = 0, j = ascending.size(); i < j; ++i) {
    zigzag.push_back(ascending[i]);
    if (i < --j) zigzag.push_back(ascending[j]);
  }
  std::vector<int> few_with_repeats;
  std::mt19937 pick(3);
  // Draws lie in -150 to 149, so at least 4700 of the 5000 are repeats. The cast comes before the
  // subtraction, which would otherwise wrap in unsigned arithmetic.
  for (int i = 0; i < 5000; ++i) few_with_repeats.push_back(static_cast<int>(pick() % 300) - 150);
  std::vector<int> halves(random.begin(), random.begin() + 3000);
  std::sort(halves.begin(), halves.end());
  // The two runs share no account, being separate stretches of one shuffled permutation.
  std::vector<int> second(random.begin() + 3000, random.begin() + 6000);
  std::sort(second.begin(), second.end());
  halves.insert(halves.end(), second.begin(), second.end());

  const std::pair<const char*, const std::vector<int>*> kOrders[] = {
      {"ascending", &ascending}, {"descending", &descending},    {"random", &random},
      {"zigzag", &zigzag},       {"repeats", &few_with_repeats}, {"two sorted halves", &halves}};
  for (const auto& [name, order] : kOrders) {
    SCOPED_TRACE(name);
    AccountTree tree;
    PlainTree<int> plain;
    for (std::size_t i = 0; i < order->size(); ++i) {
      // The plain tree is given repeats too, so the shapes agree only if a repeat leaves it
      // unchanged.
      plain.Insert((*order)[i]);
      if (tree.Holds(static_cast<std::int16_t>((*order)[i]))) continue;
      ASSERT_TRUE(tree.InsertAccount(Account((*order)[i]), static_cast<std::int64_t>(i)).ok());
    }
    // Walk builds the tree, so it has to come before Shape and the second walk, which read the
    // links.
    auto walk = Walk(tree);
    EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end()));
    EXPECT_EQ(Shape(tree), Shape(plain));
    // The walk of the links meets the nodes in the order they lie in, so
    // the tree's own walk can read them front to back.
    const AccountNode* expected = tree.nodes();
    bool in_place = true;
    tree.WalkInOrder([&](const AccountNode& node) { in_place = in_place && &node == expected++; });
    EXPECT_TRUE(in_place);
  }
}

TEST(AccountTreeTest, ChainsHaveTheShapeOfTheirOrder) {
  AccountTree up;
  AccountTree down;
  for (int i = 0; i < 1000; ++i) {
    // No Holds is needed, as the accounts 0 to 999, and 0 to -999 below, are distinct.
    up.InsertAccount(Account(i), i);
    down.InsertAccount(Account(-i), i);
  }
  up.Build();
  down.Build();
  int right_links = 0, left_links = 0;
  // Counts nodes, the root included: 1000 accounts give 1000, though 999 links join them.
  for (std::uint32_t n = up.root(); n != kNoNode; n = up.nodes()[n].right) {
    EXPECT_EQ(up.nodes()[n].left, kNoNode);
    ++right_links;
  }
  for (std::uint32_t n = down.root(); n != kNoNode; n = down.nodes()[n].left) {
    EXPECT_EQ(down.nodes()[n].right, kNoNode);
    ++left_links;
  }
  EXPECT_EQ(right_links, 1000);
  EXPECT_EQ(left_links, 1000);
}

TEST(AccountTreeTest, ClearStartsANewTree) {
  AccountTree tree;
  tree.InsertAccount(Account(5), 0);
  tree.Build();
  tree.Clear();
  EXPECT_EQ(tree.root(), kNoNode);
  EXPECT_FALSE(tree.Holds(5));
  // Record number 0 may come again because Clear began a new tree.
  EXPECT_TRUE(tree.InsertAccount(Account(5), 0).ok());
}

}  // namespace
