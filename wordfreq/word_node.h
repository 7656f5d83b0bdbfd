#pragma once

#include <cstdint>

#include "str10.h"

/// One distinct word of the list and how often it occurred. 24 bytes: the
/// links are indices into the tree's node array (kNoNode for none).
struct WordNode {
  Str10 word;
  std::uint32_t count;  // the low 32 bits; WordTree::Count gives the whole count
  std::uint32_t left;
  std::uint32_t right;
};
