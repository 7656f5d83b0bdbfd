#include "wordtree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tree_shape.h"

namespace {

// The textbook recursive insertion, to compare shapes with.
struct PlainNode {
  Str10 word;
  long count = 1;
  std::unique_ptr<PlainNode> left, right;
};

void PlainInsert(std::unique_ptr<PlainNode>& link, const Str10& word) {
  if (!link) {
    link = std::make_unique<PlainNode>();
    link->word = word;
  } else if (word == link->word) {
    ++link->count;
  } else if (word < link->word) {
    PlainInsert(link->left, word);
  } else {
    PlainInsert(link->right, word);
  }
}

template <typename Node>
std::string Shape(const Node* root) {
  return TreeShape(root, [](const Node& node) {
    return std::string(node.word.view()) + ":" + std::to_string(node.count);
  });
}

std::vector<std::pair<std::string, long>> InOrder(WordTree& tree) {
  EXPECT_EQ(tree.Flush(), 0);
  std::vector<std::pair<std::string, long>> words;
  EXPECT_EQ(WalkInOrder(tree.root(), [&](const WordNode& node) {
              words.emplace_back(std::string(node.word.view()), node.count);
            }),
            0);
  return words;
}

TEST(WordTreeTest, CountsAndOrders) {
  using Words = std::vector<std::pair<std::string, long>>;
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
    SCOPED_TRACE(c.name);
    WordTree tree;
    for (const std::string& w : c.inserted) ASSERT_EQ(tree.InsertWord(Str10(w)), 0);
    EXPECT_EQ(InOrder(tree), c.walk);
  }
}

TEST(WordTreeTest, ShortcutsBuildTheTreeOfThePlainDescent) {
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
  const std::pair<const char*, std::vector<std::string>*> kOrders[] = {
      {"random", &words}, {"ascending", &ascending}, {"descending", &descending}, {"zigzag", &zigzag}};
  for (const auto& [name, order] : kOrders) {
    SCOPED_TRACE(name);
    WordTree tree;
    std::unique_ptr<PlainNode> plain;
    for (const std::string& w : *order) {
      ASSERT_EQ(tree.InsertWord(Str10(w)), 0);
      PlainInsert(plain, Str10(w));
    }
    ASSERT_EQ(tree.Flush(), 0);
    EXPECT_EQ(Shape(tree.root()), Shape(plain.get()));
  }
}

TEST(WordTreeTest, DeepChainsInsertAndWalk) {
  WordTree tree;
  const int kWords = 100000;
  for (int i = 0; i < kWords; ++i) {
    char word[11];
    std::snprintf(word, sizeof word, "w%07d", kWords - i);  // descending: a chain of left links
    ASSERT_EQ(tree.InsertWord(Str10(word)), 0);
  }
  std::vector<std::pair<std::string, long>> walk = InOrder(tree);
  ASSERT_EQ(walk.size(), static_cast<std::size_t>(kWords));
  EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end()));
}

TEST(WordTreeTest, CountsBeyondSixteenBits) {
  WordTree tree;
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(tree.InsertWord(Str10("same")), 0);
  EXPECT_EQ(InOrder(tree), (std::vector<std::pair<std::string, long>>{{"same", 40000}}));
}

TEST(WordTreeTest, ClearStartsANewTree) {
  WordTree tree;
  ASSERT_EQ(tree.InsertWord(Str10("old")), 0);
  ASSERT_EQ(tree.Flush(), 0);
  tree.Clear();
  EXPECT_EQ(tree.root(), nullptr);
  ASSERT_EQ(tree.InsertWord(Str10("new")), 0);
  ASSERT_EQ(tree.InsertWord(Str10("old")), 0);
  EXPECT_EQ(InOrder(tree), (std::vector<std::pair<std::string, long>>{{"new", 1}, {"old", 1}}));
}

}  // namespace
