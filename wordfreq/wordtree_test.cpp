#include "wordtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "plain_tree.h"
#include "tree_shape.h"

namespace {

std::string Label(const Str10& word, std::uint64_t count) {
  return std::string(word.view()) + ":" + std::to_string(count);
}

std::string Shape(const PlainTree<Str10>& plain) {
  return plain.Shape([](const auto& node) { return Label(node.key, node.count); });
}

std::string Shape(const WordTree& tree) {
  return IndexTreeShape(tree.nodes(), tree.root(), kNoNode,
                        [&](const WordNode& node) { return Label(node.word, tree.Count(node)); });
}

// Counts as 64-bit numbers, whatever the width of long.
using Words = std::vector<std::pair<std::string, std::uint64_t>>;

Words InOrder(WordTree& tree) {
  tree.Build();
  Words words;
  tree.WalkInOrder([&](const WordNode& node) {
    words.emplace_back(std::string(node.word.view()), tree.Count(node));
  });
  return words;
}

// Inserts words a batch at a time through InsertWords, or one at a time
// through InsertWord for a batch of 0; returns the first failure, or 0.
int InsertAll(WordTree& tree, const std::vector<std::string>& words, std::size_t batch) {
  if (batch == 0) {
    for (const std::string& w : words) {
      if (int status = tree.InsertWord(Str10(w)).code()) return status;
    }
    return 0;
  }
  std::vector<Str10> texts(words.begin(), words.end());
  for (std::size_t at = 0; at < texts.size(); at += batch) {
    if (int status =
            tree.InsertWords(texts.data() + at, std::min(batch, texts.size() - at)).code()) {
      return status;
    }
  }
  return 0;
}

constexpr std::size_t kBatches[] = {0, 1, 5, WordTree::kBatch};

TEST(WordTreeTest, CountsAndOrders) {
  struct Case {
    const char* name;
    std::vector<std::string> inserted;
    Words walk;
  };
  const Case kCases[] = {
      {"same word five times", {"a", "a", "a", "a", "a"}, {{"a", 5}}},
      {"empty word first", {"b", "", "a"}, {{"", 1}, {"a", 1}, {"b", 1}}},
      {"upper case first", {"apple", "Apple", "APPLE"}, {{"APPLE", 1}, {"Apple", 1}, {"apple", 1}}},
      {"prefix first", {"cart", "car", "ca"}, {{"ca", 1}, {"car", 1}, {"cart", 1}}},
      {"ascending input", {"a", "b", "c", "d"}, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"descending input", {"d", "c", "b", "a"}, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"high bytes after letters", {"\xe9t\xe9", "zoo"}, {{"zoo", 1}, {"\xe9t\xe9", 1}}},
  };
  for (const Case& c : kCases) {
    for (std::size_t batch : kBatches) {
      SCOPED_TRACE(std::string(c.name) + ", batch " + std::to_string(batch));
      WordTree tree;
      ASSERT_EQ(InsertAll(tree, c.inserted, batch), 0);
      EXPECT_EQ(InOrder(tree), c.walk);
    }
  }
}

// Word lists in the orders that shape a tree most differently.
std::vector<std::pair<const char*, std::vector<std::string>>> Orders() {
  std::mt19937 random(42);
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) words.push_back(std::to_string(random() % 700));
  std::vector<std::string> ascending = words;
  std::sort(ascending.begin(), ascending.end());
  std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  std::vector<std::string> zigzag;
  for (std::size_t i = 0, j = ascending.size(); i < j; ++i) {
    zigzag.push_back(ascending[i]);
    if (i < --j) zigzag.push_back(ascending[j]);
  }
  std::vector<std::string> repeated;
  for (int i = 0; i < 3000; ++i)
    repeated.push_back(std::string(1 + random() % 3, static_cast<char>('a' + random() % 4)));
  std::vector<std::string> halves(words.begin(), words.begin() + 1500);
  std::vector<std::string> second(words.begin() + 1500, words.end());
  std::sort(halves.begin(), halves.end());
  std::sort(second.begin(), second.end());
  halves.insert(halves.end(), second.begin(), second.end());
  std::vector<std::string> long_shared_prefix;  // every radix level, and ties broken by length
  for (int i = 0; i < 3000; ++i) {
    long_shared_prefix.push_back(std::string("prefix") +
                                 std::to_string(random() % 5000).substr(0, 1 + random() % 4));
  }
  std::vector<std::string> bytes;  // high bytes, control bytes and the empty word
  for (int i = 0; i < 3000; ++i) {
    std::string w(random() % 11, ' ');
    for (char& c : w) c = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'x');
    bytes.push_back(w);
  }
  return {{"random", words},
          {"ascending", ascending},
          {"descending", descending},
          {"zigzag", zigzag},
          {"repeated", repeated},
          {"two sorted halves", halves},
          {"long shared prefix", long_shared_prefix},
          {"any bytes", bytes}};
}

TEST(WordTreeTest, BuildsTheTreeOfThePlainDescent) {
  for (const auto& [name, order] : Orders()) {
    PlainTree<Str10> plain;
    for (const std::string& w : order) plain.Insert(Str10(w));
    for (std::size_t batch : kBatches) {
      SCOPED_TRACE(std::string(name) + ", batch " + std::to_string(batch));
      WordTree tree;
      ASSERT_EQ(InsertAll(tree, order, batch), 0);
      tree.Build();
      EXPECT_EQ(Shape(tree), Shape(plain));
    }
  }
}

// A list long enough for every level of the sort, with buckets of every size.
TEST(WordTreeTest, ALongListBuildsTheTreeOfThePlainDescent) {
  std::mt19937 random(5);
  std::vector<std::string> words;
  for (int i = 0; i < 200000; ++i) {
    // Shared prefixes and one dominant first letter: buckets of every size.
    std::string w = i % 3 == 0 ? "m" : std::string(1, static_cast<char>('a' + random() % 26));
    for (std::size_t n = random() % 9; n > 0; --n) w += static_cast<char>('a' + random() % 4);
    words.push_back(w);
  }
  PlainTree<Str10> plain;
  for (const std::string& w : words) plain.Insert(Str10(w));
  WordTree tree;
  ASSERT_EQ(InsertAll(tree, words, WordTree::kBatch), 0);
  tree.Build();
  EXPECT_EQ(Shape(tree), Shape(plain));
}

// The walk of the links, left subtree, node, right subtree, meets the nodes
// in the order they lie in: the tree's own walk can read them front to back.
TEST(WordTreeTest, TheNodesLieInTheOrderOfTheWalk) {
  for (const auto& [name, order] : Orders()) {
    SCOPED_TRACE(name);
    WordTree tree;
    ASSERT_EQ(InsertAll(tree, order, WordTree::kBatch), 0);
    tree.Build();
    const WordNode* expected = tree.nodes();
    bool in_place = true;
    tree.WalkInOrder([&](const WordNode& node) { in_place = in_place && &node == expected++; });
    EXPECT_TRUE(in_place);
    EXPECT_EQ(expected, tree.nodes() + tree.size());
  }
}

// Out of room for new words, the tree behaves as one descent per word
// would: each insert of a new word fails at that word, a word already met
// (even one still waiting to be applied) is counted, and everything
// accepted before is in the tree.
TEST(WordTreeTest, ANewWordWithoutRoomFailsAloneAndTheWordsBeforeItStay) {
  struct Case {
    const char* name;
    std::size_t most_words;
    std::vector<std::string> inserted;
    std::vector<int> statuses;
    Words walk;
  };
  const int kFull = status_code::kNoMemory;
  const Case kCases[] = {
      {"no room at all", 0, {"a", "a"}, {kFull, kFull}, {}},
      {"room for one", 1, {"a", "b", "a", "a"}, {0, kFull, 0, 0}, {{"a", 3}}},
      {"queued word met again when room runs out",
       2,
       {"a", "b", "a", "c", "b", "c"},
       {0, 0, 0, kFull, 0, kFull},
       {{"a", 2}, {"b", 2}}},
      {"run of the failing word", 1, {"a", "b", "b", "a"}, {0, kFull, kFull, 0}, {{"a", 2}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WordTree tree(c.most_words);
    std::vector<int> statuses;
    for (const std::string& w : c.inserted) statuses.push_back(tree.InsertWord(Str10(w)).code());
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(InOrder(tree), c.walk);
  }
}

// The same against the plain descent for long lists and room that runs out
// at many points of the queue: the tree of the accepted words, and a
// failure exactly for each new word beyond the room.
TEST(WordTreeTest, RoomRunningOutKeepsTheTreeOfThePlainDescent) {
  for (const auto& [name, order] : Orders()) {
    for (std::size_t most_words : {1u, 15u, 16u, 17u, 100u, 333u}) {
      SCOPED_TRACE(std::string(name) + ", room for " + std::to_string(most_words));
      WordTree tree(most_words);
      PlainTree<Str10> plain;
      std::set<std::string> met;
      for (const std::string& w : order) {
        bool fits = met.count(w) != 0 || met.size() < most_words;
        ASSERT_EQ(tree.InsertWord(Str10(w)).code(), fits ? 0 : status_code::kNoMemory) << w;
        if (!fits) continue;
        met.insert(w);
        plain.Insert(Str10(w));
      }
      tree.Build();
      EXPECT_EQ(Shape(tree), Shape(plain));
    }
  }
}

// In batches, the first failure is that of the first new word beyond the
// room, and the tree holds exactly the words before it.
TEST(WordTreeTest, RoomRunningOutInABatchStopsAtTheWordWithoutRoom) {
  for (const auto& [name, order] : Orders()) {
    for (std::size_t most_words : {0u, 1u, 63u, 64u, 65u, 333u}) {
      for (std::size_t batch : {1u, 5u, 64u}) {
        SCOPED_TRACE(std::string(name) + ", room for " + std::to_string(most_words) + ", batch " +
                     std::to_string(batch));
        PlainTree<Str10> plain;
        std::set<std::string> met;
        bool fails = false;
        for (const std::string& w : order) {
          if (met.count(w) == 0 && met.size() == most_words) {
            fails = true;
            break;
          }
          met.insert(w);
          plain.Insert(Str10(w));
        }
        WordTree tree(most_words);
        ASSERT_EQ(InsertAll(tree, order, batch), fails ? status_code::kNoMemory : 0);
        tree.Build();
        EXPECT_EQ(Shape(tree), Shape(plain));
      }
    }
  }
}

TEST(WordTreeTest, DeepChainsInsertAndWalk) {
  for (bool descending : {true, false}) {
    SCOPED_TRACE(descending ? "descending: a chain of left links"
                            : "ascending: a chain of right links");
    WordTree tree;
    const int kWords = 100000;
    for (int i = 0; i < kWords; ++i) {
      char word[11];
      std::snprintf(word, sizeof word, "w%07d", descending ? kWords - i : i);
      ASSERT_EQ(tree.InsertWord(Str10(word)).code(), 0);
    }
    Words walk = InOrder(tree);
    ASSERT_EQ(walk.size(), static_cast<std::size_t>(kWords));
    EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end()));
    int depth = 0;
    for (std::uint32_t at = tree.root(); at != kNoNode;
         at = descending ? tree.nodes()[at].left : tree.nodes()[at].right) {
      ++depth;
    }
    EXPECT_EQ(depth, kWords);
  }
}

TEST(WordTreeTest, CountsBeyondSixteenBits) {
  WordTree tree;
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(tree.InsertWord(Str10("same")).code(), 0);
  EXPECT_EQ(InOrder(tree), (Words{{"same", 40000}}));
}

TEST(WordTreeTest, CountsBeyondThirtyTwoBits) {
  const std::uint64_t kTwo32 = std::uint64_t{1} << 32;
  WordTree tree;
  ASSERT_EQ(tree.InsertWord(Str10("many"), kTwo32 - 1).code(), 0);
  ASSERT_EQ(tree.InsertWord(Str10("other")).code(), 0);
  ASSERT_EQ(tree.InsertWord(Str10("many"), 3).code(), 0);               // carries once
  ASSERT_EQ(tree.InsertWord(Str10("huge"), 5 * kTwo32 + 7).code(), 0);  // new node beyond 32 bits
  ASSERT_EQ(tree.InsertWord(Str10("many"), kTwo32).code(), 0);
  EXPECT_EQ(InOrder(tree),
            (Words{{"huge", 5 * kTwo32 + 7}, {"many", 2 * kTwo32 + 2}, {"other", 1}}));

  // A run in a batch is counted at once, and carries.
  WordTree batched;
  ASSERT_EQ(batched.InsertWord(Str10("a"), kTwo32 - 1).code(), 0);
  const Str10 run[] = {Str10("a"), Str10("a"), Str10("b"), Str10("b")};
  ASSERT_EQ(batched.InsertWords(run, 4).code(), 0);
  EXPECT_EQ(InOrder(batched), (Words{{"a", kTwo32 + 1}, {"b", 2}}));
}

TEST(WordTreeTest, ClearStartsANewTree) {
  WordTree tree;
  ASSERT_EQ(tree.InsertWord(Str10("old")).code(), 0);
  tree.Build();
  tree.Clear();
  EXPECT_EQ(tree.root(), kNoNode);
  ASSERT_EQ(tree.InsertWord(Str10("new")).code(), 0);
  ASSERT_EQ(tree.InsertWord(Str10("old")).code(), 0);
  EXPECT_EQ(InOrder(tree), (Words{{"new", 1}, {"old", 1}}));
}

}  // namespace
