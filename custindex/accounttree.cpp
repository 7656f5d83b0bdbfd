#include "accounttree.h"

#include <bit>
#include <cstring>
#include <new>

#include "status.h"

InsertOutcome AccountTree::InsertAccount(const CustomerRecord& record, std::int64_t recordNumber) {
  int slot = Slot(record.account);
  if (by_slot_ && Present(slot)) return InsertOutcome::kDuplicate;
  if (!by_slot_) {
    by_slot_.reset(new (std::nothrow) std::uint32_t[kKeys]);
    if (!by_slot_) return InsertOutcome::kNoMemory;
  }
  std::uint32_t node = nodes_.Allocate();
  if (node == kNoNode) return InsertOutcome::kNoMemory;
  nodes_[node] = AccountNode{recordNumber, kNoNode, kNoNode, record.account};
  by_slot_[static_cast<std::size_t>(slot)] = node;
  present_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  return InsertOutcome::kIndexed;
}

int AccountTree::Build() {
  // The bitmap read from its low end gives the accounts in key order. The
  // nodes are copied out in that order, and each one's arrival, its place
  // in the node array, goes to the front of by_slot_: the i-th account in
  // key order has a slot of at least i, so no entry is overwritten before
  // it is read.
  NodeArena<AccountNode> ordered;
  if (!ordered.Reserve(nodes_.size())) return io_status::kNoMemory;
  std::uint32_t* arrivals = by_slot_.get();
  for (int word = 0; word < kWords; ++word) {
    for (std::uint64_t bits = present_[word]; bits != 0; bits &= bits - 1) {
      std::uint32_t arrival =
          by_slot_[static_cast<std::size_t>((word << 6) + std::countr_zero(bits))];
      std::uint32_t at = ordered.Allocate();
      ordered[at] = nodes_[arrival];
      arrivals[at] = arrival;
    }
  }
  nodes_.swap(ordered);
  return LinkByArrival(
      nodes_.data(), static_cast<std::uint32_t>(nodes_.size()),
      [arrivals](std::uint32_t i) { return arrivals[i]; }, root_);
}

void AccountTree::Clear() {
  root_ = kNoNode;
  nodes_.Release();
  by_slot_.reset();
  std::memset(present_, 0, sizeof present_);
}
