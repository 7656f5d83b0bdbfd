#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tree_shape.h"

/// The textbook binary search tree, a heap node a key, to compare the
/// programs' trees with: the plain descent from the root, a key met again
/// counted in its node. A loop, not a recursion, both to insert and to free,
/// so that the long chains of sorted keys fit the test's own stack.
template <typename Key>
class PlainTree {
 public:
  struct Node {
    Key key;
    std::uint64_t count;
    std::unique_ptr<Node> left, right;
  };

  PlainTree() = default;
  PlainTree(const PlainTree&) = delete;
  PlainTree& operator=(const PlainTree&) = delete;
  ~PlainTree() {
    // Unique pointers would free a long chain recursively: unlinked first.
    std::vector<std::unique_ptr<Node>> todo;
    todo.push_back(std::move(root_));
    while (!todo.empty()) {
      std::unique_ptr<Node> node = std::move(todo.back());
      todo.pop_back();
      if (!node) continue;
      todo.push_back(std::move(node->left));
      todo.push_back(std::move(node->right));
    }
  }

  void Insert(const Key& key) {
    std::unique_ptr<Node>* link = &root_;
    while (*link && !((*link)->key == key)) {
      link = key < (*link)->key ? &(*link)->left : &(*link)->right;
    }
    if (*link) {
      ++(*link)->count;
    } else {
      link->reset(new Node{key, 1, nullptr, nullptr});
    }
  }

  /// The shape, keys and labels in TreeShape's form.
  template <typename Label>
  std::string Shape(Label label) const {
    return TreeShape(root_.get(), label);
  }

 private:
  std::unique_ptr<Node> root_;
};
