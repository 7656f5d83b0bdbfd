#pragma once

#include <cstdint>

#include "str10.h"

/// One distinct word of the list and how often it occurred. 24 bytes: the
/// links are indices into the tree's node array. Until the tree is
/// linked, the links hold the node's place in the order of arrival: the
/// left one alone when one thread made the nodes in that order, both
/// (SetArrival) when helper threads did.
struct WordNode {
  Str10 word;
  std::uint32_t count;  // the low 32 bits; WordTree::Count gives the whole count
  std::uint32_t left;
  std::uint32_t right;
};

inline void SetArrival(WordNode& node, std::uint64_t arrival) {
  node.left = static_cast<std::uint32_t>(arrival);
  node.right = static_cast<std::uint32_t>(arrival >> 32);
}

inline std::uint64_t ArrivalOf(const WordNode& node) {
  return node.left | std::uint64_t{node.right} << 32;
}
