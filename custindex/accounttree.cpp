#include "accounttree.h"

#include <bit>
#include <cstring>
#include <new>

#include "failure.h"

InsertOutcome AccountTree::InsertAccount(const CustomerRecord& record, std::int64_t recordNumber) {
  int slot = Slot(record.account);
  if (by_slot_ && Present(slot)) return InsertOutcome::kDuplicate;
  if (!by_slot_) {
    by_slot_.reset(new (std::nothrow) std::uint32_t[kKeys]);
    if (!by_slot_) return InsertOutcome::kNoMemory;
  }
  std::uint32_t node = nodes_.Allocate();
  if (node == NodeArena<AccountNode>::kNone) return InsertOutcome::kNoMemory;
  nodes_[node].account = record.account;
  nodes_[node].recordNumber = recordNumber;
  by_slot_[slot] = node;
  present_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  return InsertOutcome::kIndexed;
}

int AccountTree::Build() {
  NodeArena<AccountNode> ordered;
  for (int word = 0; word < kWords; ++word) {
    for (std::uint64_t bits = present_[word]; bits != 0; bits &= bits - 1) {
      std::uint32_t arrival = by_slot_[(word << 6) + std::countr_zero(bits)];
      std::uint32_t at = ordered.Allocate();
      if (at == NodeArena<AccountNode>::kNone) return io_status::kNoMemory;
      ordered[at] = nodes_[arrival];
      // Until linked, the left link holds the node's place in arrival order.
      ordered[at].left = arrival;
    }
  }
  nodes_.swap(ordered);
  AccountNode* nodes = nodes_.data();
  return StatusOf(LinkByArrival(
      nodes, static_cast<std::uint32_t>(nodes_.size()),
      [nodes](std::uint32_t i) { return nodes[i].left; }, root_));
}

void AccountTree::Clear() {
  root_ = kNoNode;
  nodes_.Release();
  by_slot_.reset();
  std::memset(present_, 0, sizeof present_);
}
