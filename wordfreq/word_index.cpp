#include "word_index.h"

#include <cstdlib>

#include "wordtree.h"

namespace {
constexpr std::size_t kInitialCapacity = 1024;
}

std::uint32_t WordIndex::Find(const Str10& word, std::uint64_t hash, const WordNode* nodes) const {
  if (slots_ == nullptr) return kAbsent;
  for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
    std::uint32_t slot = slots_[i];
    if (slot == 0) return kAbsent;
    if (nodes[slot - 1].word == word) return slot - 1;
  }
}

void WordIndex::PrefetchNode(std::uint64_t hash, const WordNode* nodes) const {
  if (slots_ == nullptr) return;
  std::uint32_t slot = slots_[hash & mask_];
  if (slot != 0) __builtin_prefetch(&nodes[slot - 1]);
}

bool WordIndex::Add(std::uint32_t index, std::uint64_t hash, const WordNode* nodes) {
  if ((size_ + 1) * 2 > mask_ + 1 && !Grow(nodes)) return false;
  std::size_t i = hash & mask_;
  while (slots_[i] != 0) i = (i + 1) & mask_;
  slots_[i] = index + 1;
  ++size_;
  return true;
}

void WordIndex::Clear() {
  std::free(slots_);
  slots_ = nullptr;
  mask_ = 0;
  size_ = 0;
}

bool WordIndex::Grow(const WordNode* nodes) {
  std::size_t capacity = slots_ == nullptr ? kInitialCapacity : 2 * (mask_ + 1);
  auto* grown = static_cast<std::uint32_t*>(std::calloc(capacity, sizeof(std::uint32_t)));
  if (grown == nullptr) return false;
  std::size_t mask = capacity - 1;
  if (slots_ != nullptr) {
    for (std::size_t i = 0; i <= mask_; ++i) {
      std::uint32_t slot = slots_[i];
      if (slot == 0) continue;
      std::size_t j = nodes[slot - 1].word.Hash() & mask;
      while (grown[j] != 0) j = (j + 1) & mask;
      grown[j] = slot;
    }
  }
  std::free(slots_);
  slots_ = grown;
  mask_ = mask;
  return true;
}
