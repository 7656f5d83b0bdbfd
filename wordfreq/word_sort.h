#pragma once

#include <cstddef>
#include <cstdint>

#include "word_node.h"

/// Puts nodes in ascending order of their words, in place, and each node's
/// arrival (arrivals[i] belongs to nodes[i]) along with it. digits is
/// scratch memory of one byte for each node.
void SortNodesByWord(WordNode* nodes, std::uint32_t* arrivals, unsigned char* digits,
                     std::size_t count);
