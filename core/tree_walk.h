#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "break_check.h"
#include "node_arena.h"
#include "status.h"

/// How many nodes a walk or a linking takes between two looks at a pending
/// Ctrl-Break: a big tree takes long enough that it must act in between.
inline constexpr std::uint32_t kNodesBetweenBreakChecks = 1 << 16;

/// Visits every node of a tree in ascending key order: left subtree, node,
/// right subtree. The nodes live in one array and link to each other by
/// index (left and right, kNoNode for none). Loops with a stack of its own
/// instead of recursing, so a tree as deep as its number of nodes (sorted
/// input) cannot overflow the process stack. Returns 0, or the
/// no-stack-room code when that stack could not grow.
template <typename Node, typename Visit>
[[nodiscard]] int WalkInOrder(const Node* nodes, std::uint32_t root, Visit&& visit) {
  std::vector<std::uint32_t> pending;
  try {
    std::uint32_t at = root;
    for (std::uint32_t visited = 1; at != kNoNode || !pending.empty(); ++visited) {
      for (; at != kNoNode; at = nodes[at].left) pending.push_back(at);
      at = pending.back();
      pending.pop_back();
      visit(nodes[at]);
      at = nodes[at].right;
      if (visited % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
    }
  } catch (const std::bad_alloc&) {
    return io_status::kNoStack;
  }
  return io_status::kOk;
}

/// Links a tree over nodes that lie in ascending key order, giving exactly
/// the tree that inserting them one by one, in the order of their first
/// arrival, by the plain descent from the root would build. first(i) is
/// node i's place in that arrival order (all different), read before node
/// i's links are set.
///
/// A node's parent in the descent is whichever of its nearest smaller and
/// nearest larger earlier keys came later: the tree is the Cartesian tree
/// of the key order by arrival, built in one pass with a stack holding its
/// right spine. The left and right links of every node are set, and root
/// (kNoNode for no nodes) when the stack had room. Returns 0, or the
/// no-stack-room code when the stack could not grow.
template <typename Node, typename First>
[[nodiscard]] int LinkByArrival(Node* nodes, std::uint32_t count, First&& first,
                                std::uint32_t& root) {
  using Arrival = std::decay_t<decltype(first(std::uint32_t{0}))>;
  struct Spine {
    Arrival arrival;
    std::uint32_t node;
  };
  // Keys that arrived in ascending order, as a sorted file brings them,
  // make a chain of right links: linked without a stack as deep as the list.
  bool ascending = true;
  for (std::uint32_t i = 1; ascending && i < count; ++i) {
    ascending = first(i - 1) < first(i);
    if (i % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
  }
  if (ascending) {
    for (std::uint32_t i = 0; i < count; ++i) {
      nodes[i].left = kNoNode;
      nodes[i].right = i + 1 < count ? i + 1 : kNoNode;
      if (i % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
    }
    root = count == 0 ? kNoNode : 0;
    return io_status::kOk;
  }
  std::vector<Spine> spine;
  root = kNoNode;
  try {
    for (std::uint32_t i = 0; i < count; ++i) {
      Arrival arrival = first(i);
      std::uint32_t below = kNoNode;
      while (!spine.empty() && spine.back().arrival > arrival) {
        below = spine.back().node;
        spine.pop_back();
      }
      nodes[i].left = below;
      nodes[i].right = kNoNode;
      if (!spine.empty()) nodes[spine.back().node].right = i;
      spine.push_back({arrival, i});
      if (i % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
    }
  } catch (const std::bad_alloc&) {
    return io_status::kNoStack;
  }
  if (!spine.empty()) root = spine.front().node;
  return io_status::kOk;
}
