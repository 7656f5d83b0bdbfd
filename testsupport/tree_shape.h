#pragma once

#include <memory>
#include <string>
#include <vector>

/// A tree rendered in preorder with its empty links, so that two trees
/// compare equal exactly when they have the same shape and keys. Iterative,
/// so that deep chains do not exhaust the test's own stack. Nodes have left
/// and right links, raw or unique pointers; label names a node.
template <typename Node>
const Node* ChildOf(const Node* link) {
  return link;
}
template <typename Node>
const Node* ChildOf(const std::unique_ptr<Node>& link) {
  return link.get();
}

template <typename Node, typename Label>
std::string TreeShape(const Node* root, Label label) {
  std::string out;
  std::vector<const Node*> todo{root};
  while (!todo.empty()) {
    const Node* node = todo.back();
    todo.pop_back();
    if (node == nullptr) {
      out += ".";
      continue;
    }
    out += "(" + label(*node);
    todo.push_back(ChildOf(node->right));
    todo.push_back(ChildOf(node->left));
  }
  return out;
}
