#include "wordtree.h"

#include "io_status.h"

int WordTree::InsertWord(const Str10& word) {
  std::uint64_t hash = word.Hash();
  if (WordNode* known = index_.Find(word, hash)) {
    ++known->count;
    return io_status::kOk;
  }
  WordNode* node = nodes_.Allocate();
  if (node == nullptr) return io_status::kNoMemory;
  node->word = word;
  node->count = 1;
  if (!index_.Add(node, hash)) return io_status::kNoMemory;

  if (root_ == nullptr) {
    root_ = leftmost_ = rightmost_ = node;
  } else if (rightmost_->word < word) {
    rightmost_->right = node;
    rightmost_ = node;
  } else if (word < leftmost_->word) {
    leftmost_->left = node;
    leftmost_ = node;
  } else {
    WordNode* at = root_;
    for (;;) {
      WordNode*& link = word < at->word ? at->left : at->right;
      if (link == nullptr) {
        link = node;
        break;
      }
      at = link;
    }
  }
  return io_status::kOk;
}

void WordTree::Clear() {
  root_ = leftmost_ = rightmost_ = nullptr;
  index_.Clear();
  nodes_.Release();
}
