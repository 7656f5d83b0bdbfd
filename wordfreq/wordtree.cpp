#include "wordtree.h"

#include "io_status.h"

int WordTree::InsertWord(const Str10& word) {
  std::uint64_t hash = word.Hash();
  index_.PrefetchSlot(hash);
  // Halfway through the queue its slot has arrived: fetch its node.
  if (queued_ > kQueued / 2) index_.PrefetchNode(queue_[(oldest_ + kQueued / 2) % kQueued].hash);
  if (queued_ < kQueued) {
    queue_[(oldest_ + queued_++) % kQueued] = {word, hash};
    return io_status::kOk;
  }
  Queued& oldest = queue_[oldest_];
  int status = Apply(oldest.word, oldest.hash);
  oldest = {word, hash};
  oldest_ = (oldest_ + 1) % kQueued;
  return status;
}

int WordTree::Flush() {
  for (; queued_ > 0; --queued_) {
    Queued& oldest = queue_[oldest_];
    oldest_ = (oldest_ + 1) % kQueued;
    if (int status = Apply(oldest.word, oldest.hash)) return status;
  }
  return io_status::kOk;
}

int WordTree::Apply(const Str10& word, std::uint64_t hash) {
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
  oldest_ = queued_ = 0;
  index_.Clear();
  nodes_.Release();
}
