#include "word_index.h"

#include <cstdlib>

#include "wordtree.h"

namespace {
constexpr std::size_t kInitialCapacity = 1024;
}

WordNode* WordIndex::Find(const Str10& word, std::uint64_t hash) const {
  if (slots_ == nullptr) return nullptr;
  for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
    WordNode* node = slots_[i];
    if (node == nullptr || node->word == word) return node;
  }
}

bool WordIndex::Add(WordNode* node, std::uint64_t hash) {
  if ((size_ + 1) * 2 > mask_ + 1 && !Grow()) return false;
  std::size_t i = hash & mask_;
  while (slots_[i] != nullptr) i = (i + 1) & mask_;
  slots_[i] = node;
  ++size_;
  return true;
}

void WordIndex::Clear() {
  std::free(slots_);
  slots_ = nullptr;
  mask_ = 0;
  size_ = 0;
}

bool WordIndex::Grow() {
  std::size_t capacity = slots_ == nullptr ? kInitialCapacity : 2 * (mask_ + 1);
  auto* grown = static_cast<WordNode**>(std::calloc(capacity, sizeof(WordNode*)));
  if (grown == nullptr) return false;
  std::size_t mask = capacity - 1;
  if (slots_ != nullptr) {
    for (std::size_t i = 0; i <= mask_; ++i) {
      WordNode* node = slots_[i];
      if (node == nullptr) continue;
      std::size_t j = node->word.Hash() & mask;
      while (grown[j] != nullptr) j = (j + 1) & mask;
      grown[j] = node;
    }
  }
  std::free(slots_);
  slots_ = grown;
  mask_ = mask;
  return true;
}
