#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A tree rendered in preorder with its empty links, so that two trees
/// compare equal exactly when they have the same shape and keys. Iterative,
/// so that deep chains do not exhaust the test's own stack. label names a
/// node; resolve turns a node's left or right link into the node it holds
/// (null for none).
template <typename Node, typename Resolve, typename Label>
std::string TreeShape(const Node* root, Resolve resolve, Label label) {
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
    todo.push_back(resolve(node->right));
    todo.push_back(resolve(node->left));
  }
  return out;
}

/// Nodes linked by raw or unique pointers.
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
  return TreeShape(
      root, [](const auto& link) { return ChildOf(link); }, label);
}

/// Nodes in one array linked by index, none being the link to no node.
template <typename Node, typename Label>
std::string IndexTreeShape(const Node* nodes, std::uint32_t root, std::uint32_t none, Label label) {
  auto resolve = [nodes, none](std::uint32_t link) {
    return link == none ? nullptr : &nodes[link];
  };
  return TreeShape(resolve(root), resolve, label);
}
