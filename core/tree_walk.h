#pragma once

#include <cstddef>
#include <cstdint>

#include "break_check.h"
#include "node_arena.h"

/// Visits every node of a tree in ascending key order: left subtree, node,
/// right subtree. The nodes live in one array and link to each other by
/// index (left and right, kNoNode for none). Loops instead of recursing,
/// so a tree as deep as its number of nodes (sorted input) cannot overflow
/// the process stack; its own stack is the caller's, had before the tree
/// was built, so that the walk asks for no memory and cannot fail. stack
/// holds the nodes whose left subtree is being walked: room for one entry
/// a node is always enough, and one entry for a chain of right links.
template <typename Node, typename Visit>
void WalkInOrder(const Node* nodes, std::uint32_t root, std::uint32_t* stack, Visit&& visit) {
  std::size_t pending = 0;
  std::uint32_t at = root;
  BreakPace pace;
  while (at != kNoNode || pending != 0) {
    for (; at != kNoNode; at = nodes[at].left) stack[pending++] = at;
    at = stack[--pending];
    visit(nodes[at]);
    at = nodes[at].right;
    pace.Step();
  }
}

/// Links a tree over nodes that lie in ascending key order, giving exactly
/// the tree that inserting them one by one, in the order of their first
/// arrival, by the plain descent from the root would build. arrival(i)
/// tells when node i arrived: any values that all differ and grow with the
/// order of arrival, read while the links are set.
///
/// A node's parent in the descent is whichever of its nearest smaller and
/// nearest larger earlier keys came later: the tree is the Cartesian tree
/// of the key order by arrival, built in one pass with a stack holding its
/// right spine. That stack is the caller's, room for count entries had
/// before, so that the linking asks for no memory and cannot fail. The
/// left and right links of every node are set, and root (kNoNode for no
/// nodes).
template <typename Node, typename Arrival>
void LinkByArrival(Node* nodes, std::uint32_t count, Arrival&& arrival, std::uint32_t* stack,
                   std::uint32_t& root) {
  // Keys that arrived in ascending order, as a sorted file brings them,
  // make a chain of right links: linked without a stack as deep as the list.
  BreakPace pace;
  bool ascending = true;
  for (std::uint32_t i = 1; ascending && i < count; ++i) {
    ascending = arrival(i - 1) < arrival(i);
    pace.Step();
  }
  if (ascending) {
    for (std::uint32_t i = 0; i < count; ++i) {
      nodes[i].left = kNoNode;
      nodes[i].right = i + 1 < count ? i + 1 : kNoNode;
      pace.Step();
    }
    root = count == 0 ? kNoNode : 0;
    return;
  }
  // The spine's nodes, from the root down.
  std::uint32_t* spine = stack;
  std::size_t height = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto arrived = arrival(i);
    std::uint32_t below = kNoNode;
    while (height != 0 && arrival(spine[height - 1]) > arrived) below = spine[--height];
    nodes[i].left = below;
    nodes[i].right = kNoNode;
    if (height != 0) nodes[spine[height - 1]].right = i;
    spine[height++] = i;
    pace.Step();
  }
  root = count == 0 ? kNoNode : spine[0];
}
