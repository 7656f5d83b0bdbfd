#pragma once

#include <new>
#include <vector>

#include "io_status.h"

/// Visits every node of a tree in ascending key order: left subtree, node,
/// right subtree. Loops with a stack of its own instead of recursing, so a
/// tree as deep as its number of nodes (sorted input) cannot overflow the
/// process stack. Returns 0, or the no-stack-room code when that stack
/// cannot grow.
template <typename Node, typename Visit>
int WalkInOrder(const Node* root, Visit&& visit) {
  std::vector<const Node*> pending;
  try {
    const Node* node = root;
    while (node != nullptr || !pending.empty()) {
      for (; node != nullptr; node = node->left) pending.push_back(node);
      node = pending.back();
      pending.pop_back();
      visit(*node);
      node = node->right;
    }
  } catch (const std::bad_alloc&) {
    return io_status::kNoStack;
  }
  return io_status::kOk;
}
