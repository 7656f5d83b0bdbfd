#pragma once

#include <cstddef>

#include "word_node.h"

/// Puts nodes in ascending order of their words, in place. Needs no memory
/// beyond a byte a node, and goes without even that when none is left.
void SortNodesByWord(WordNode* nodes, std::size_t count);
