#pragma once

#include <cstddef>
#include <cstdint>

#include "word_node.h"

/// Puts nodes in ascending order of their words, in place, each moved
/// whole (what its links hold goes with it). digits is scratch memory of
/// one byte for each node.
void SortNodesByWord(WordNode* nodes, unsigned char* digits, std::size_t count);
