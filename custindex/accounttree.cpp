#include "accounttree.h"

#include <bit>
#include <cstring>
#include <new>

InsertOutcome AccountTree::InsertAccount(const CustomerRecord& record, std::int64_t recordNumber) {
  int slot = Slot(record.account);
  if (by_slot_ && Present(slot)) return InsertOutcome::kDuplicate;
  if (!by_slot_) {
    by_slot_.reset(new (std::nothrow) AccountNode*[kKeys]);
    if (!by_slot_) return InsertOutcome::kNoMemory;
  }
  AccountNode* node = nodes_.Allocate();
  if (node == nullptr) return InsertOutcome::kNoMemory;
  node->account = record.account;
  node->recordNumber = recordNumber;

  if (root_ == nullptr) {
    root_ = node;
  } else {
    int below = Below(slot);
    int above = Above(slot);
    if (below >= 0 && by_slot_[below]->right == nullptr) {
      by_slot_[below]->right = node;
    } else {
      by_slot_[above]->left = node;
    }
  }
  by_slot_[slot] = node;
  present_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  summary_[slot >> 12] |= std::uint64_t{1} << ((slot >> 6) & 63);
  return InsertOutcome::kIndexed;
}

void AccountTree::Clear() {
  root_ = nullptr;
  nodes_.Release();
  by_slot_.reset();
  std::memset(present_, 0, sizeof present_);
  std::memset(summary_, 0, sizeof summary_);
}

int AccountTree::Below(int slot) const {
  int word = slot >> 6;
  std::uint64_t bits = present_[word] & ((std::uint64_t{1} << (slot & 63)) - 1);
  if (bits != 0) return (word << 6) + 63 - std::countl_zero(bits);
  // Earlier non-empty words, through the summary.
  for (int group = word >> 6; group >= 0; --group) {
    std::uint64_t words = summary_[group];
    if (group == word >> 6) words &= (std::uint64_t{1} << (word & 63)) - 1;
    if (words != 0) {
      int w = (group << 6) + 63 - std::countl_zero(words);
      return (w << 6) + 63 - std::countl_zero(present_[w]);
    }
  }
  return -1;
}

int AccountTree::Above(int slot) const {
  int word = slot >> 6;
  int bit = slot & 63;
  std::uint64_t bits = bit == 63 ? 0 : present_[word] & ~((std::uint64_t{2} << bit) - 1);
  if (bits != 0) return (word << 6) + std::countr_zero(bits);
  for (int group = word >> 6; group < kWords / 64; ++group) {
    std::uint64_t words = summary_[group];
    if (group == word >> 6) {
      int w = word & 63;
      words &= w == 63 ? 0 : ~((std::uint64_t{2} << w) - 1);
    }
    if (words != 0) {
      int w = (group << 6) + std::countr_zero(words);
      return (w << 6) + std::countr_zero(present_[w]);
    }
  }
  return -1;
}
