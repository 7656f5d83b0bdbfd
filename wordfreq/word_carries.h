#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "status.h"
#include "str10.h"
#include "word_node.h"

/// Whole multiples of 2^32 counted beyond the 32-bit counts of nodes, by
/// word: only a list of billions of lines has any, so a short list that is
/// searched in full serves.
class WordCarries {
 public:
  /// Adds times to the node's count. Returns ok, or the no-memory code when
  /// the count passes 32 bits and no memory is left to carry it.
  Status AddTo(WordNode& node, std::uint64_t times) {
    std::uint64_t sum = node.count + times;
    node.count = static_cast<std::uint32_t>(sum);
    return sum >> 32 == 0 ? Status() : Carry(node.word, sum >> 32);
  }
  /// The whole count of the node's word. Inline for the common case, no
  /// carries at all: the listing asks it once a word.
  std::uint64_t CountOf(const WordNode& node) const {
    return carried_.empty() ? node.count : CountWithCarries(node);
  }
  void Clear() { carried_.clear(); }

 private:
  Status Carry(const Str10& word, std::uint64_t carries);
  std::uint64_t CountWithCarries(const WordNode& node) const;

  std::list<std::pair<Str10, std::uint64_t>> carried_;
};
