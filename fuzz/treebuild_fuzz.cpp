// The trees built after reading against the plain descent from the root:
// the same shape, keys and counts for any list of words or accounts.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accounttree.h"
#include "fuzz_support.h"
#include "plain_tree.h"
#include "tree_shape.h"
#include "wordtree.h"

namespace {

// The walk of the links meets the nodes in the order they lie in, which
// the trees' own walks read front to back.
template <typename Tree, typename Node>
void RequireLaidOutInOrder(const Tree& tree, const Node* nodes, std::size_t count) {
  const Node* expected = nodes;
  tree.WalkInOrder([&](const Node& node) { Require(&node == expected++); });
  Require(expected == nodes + count);
}

std::string WordLabel(const Str10& word, std::uint64_t count) {
  return std::string(word.view()) + "\x01" + std::to_string(count) + "\x02";
}

// Words: a length byte (taken modulo 11), then that many bytes. The small
// alphabet of the low bits makes repeats and shared prefixes common. With
// room for most_words distinct words, each new word beyond them fails alone
// and the tree is the one of the words taken. In batches (a batch above 0),
// the first such word fails its batch, and the tree holds the words before it.
std::vector<Str10> WordsOf(const unsigned char* data, std::size_t size) {
  std::vector<Str10> words;
  for (std::size_t at = 0; at < size;) {
    std::size_t length = data[at++] % 11;
    std::string word;
    for (; length > 0 && at < size; --length) {
      unsigned char byte = data[at++];
      word += static_cast<char>(byte % 4 == 0 ? byte : 'a' + byte % 3);
    }
    words.emplace_back(word);
  }
  return words;
}

std::string Shape(const WordTree& tree) {
  return IndexTreeShape(tree.nodes(), tree.root(), kNoNode,
                        [&](const WordNode& n) { return WordLabel(n.word, tree.Count(n)); });
}

std::string Shape(const PlainTree<Str10>& plain) {
  return plain.Shape([](const auto& n) { return WordLabel(n.key, n.count); });
}

void CheckWords(const unsigned char* data, std::size_t size, std::size_t most_words,
                std::size_t batch) {
  std::vector<Str10> words = WordsOf(data, size);
  WordTree tree(most_words);
  PlainTree<Str10> plain;
  std::set<std::string> taken;
  bool failed = false;
  for (const Str10& word : words) {
    bool fits = taken.count(std::string(word.view())) != 0 || taken.size() < most_words;
    if (batch == 0)
      Require(tree.InsertWord(word).code() == (fits ? status_code::kOk : status_code::kNoMemory));
    if (!fits) {
      failed = true;
      if (batch == 0) continue;
      break;
    }
    taken.insert(std::string(word.view()));
    plain.Insert(word);
  }
  if (batch != 0) {
    Status status;
    for (std::size_t at = 0; at < words.size() && status.ok(); at += batch) {
      status = tree.InsertWords(words.data() + at, std::min(batch, words.size() - at));
    }
    Require(status.code() == (failed ? status_code::kNoMemory : status_code::kOk));
  }
  Require(tree.Build().ok());
  Require(Shape(tree) == Shape(plain));
  RequireLaidOutInOrder(tree, tree.nodes(), tree.size());
}

// Accounts: two bytes each, low byte first; the first byte of the input
// narrows them so that duplicates come often.
void CheckAccounts(const unsigned char* data, std::size_t size) {
  if (size == 0) return;
  int spread = 1 + data[0];
  AccountTree tree;
  PlainTree<int> plain;
  std::int64_t number = 0;
  for (std::size_t at = 1; at + 1 < size; at += 2, ++number) {
    auto account = static_cast<std::int16_t>(
        static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)) % (spread * 64));
    CustomerRecord record;
    record.account = account;
    plain.Insert(static_cast<int>(account));
    if (tree.Holds(account)) continue;
    Require(tree.InsertAccount(record, number).ok());
  }
  tree.Build();
  auto label = [](int account) { return std::to_string(account) + ","; };
  std::string built = IndexTreeShape(tree.nodes(), tree.root(), kNoNode,
                                     [&](const AccountNode& n) { return label(n.account); });
  std::string expected = plain.Shape([&](const auto& n) { return label(n.key); });
  Require(built == expected);
  std::size_t walked = 0;
  tree.WalkInOrder([&](const AccountNode&) { ++walked; });
  RequireLaidOutInOrder(tree, tree.nodes(), walked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // One at a time, and in batches of a size the input picks.
  std::size_t batch = 1 + size % WordTree::kBatch;
  CheckWords(data, size, SIZE_MAX, 0);
  CheckWords(data, size, SIZE_MAX, batch);
  // Room that runs out somewhere in the list, often inside a batch.
  if (size > 0) {
    CheckWords(data + 1, size - 1, data[0] % 48, 0);
    CheckWords(data + 1, size - 1, data[0] % 48, batch);
  }
  CheckAccounts(data, size);
  return 0;
}
