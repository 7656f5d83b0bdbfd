#include "accounttree.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "status.h"

InsertOutcome AccountTree::InsertAccount(const CustomerRecord& record, std::int64_t recordNumber) {
  int slot = Slot(record.account);
  if (scratch_ && Present(slot)) return InsertOutcome::kDuplicate;
  if (!scratch_) {
    scratch_.reset(new (std::nothrow) std::uint32_t[2 * kKeys]);
    if (!scratch_) return InsertOutcome::kNoMemory;
  }
  std::uint32_t node = nodes_.Allocate();
  if (node == kNoNode) return InsertOutcome::kNoMemory;
  nodes_[node] = AccountNode{recordNumber, kNoNode, kNoNode, record.account};
  scratch_[static_cast<std::size_t>(slot)] = node;
  present_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  return InsertOutcome::kIndexed;
}

void AccountTree::Build() {
  if (!scratch_) return;  // no account
  // The bitmap read from its low end gives the accounts in key order. Each
  // node's place in that order goes to the stack's table, and the i-th
  // node in key order's arrival, its place in the node array, to the front
  // of the first table: the i-th account in key order has a slot of at
  // least i, so no entry is overwritten before it is read.
  std::uint32_t* by_slot = scratch_.get();
  std::uint32_t* arrivals = by_slot;
  std::uint32_t* place = stack();
  std::uint32_t ordered = 0;
  for (int word = 0; word < kWords; ++word) {
    for (std::uint64_t bits = present_[word]; bits != 0; bits &= bits - 1) {
      std::uint32_t arrival =
          by_slot[static_cast<std::size_t>((word << 6) + std::countr_zero(bits))];
      place[arrival] = ordered;
      arrivals[ordered++] = arrival;
    }
  }
  // Each swap puts one node where it belongs, following the cycles of the
  // places.
  for (std::uint32_t i = 0; i < ordered; ++i) {
    while (place[i] != i) {
      std::uint32_t to = place[i];
      std::swap(nodes_[i], nodes_[to]);
      std::swap(place[i], place[to]);
    }
  }
  LinkByArrival(
      nodes_.data(), ordered, [arrivals](std::uint32_t i) { return arrivals[i]; }, stack(), root_);
}

void AccountTree::Clear() {
  root_ = kNoNode;
  nodes_.Release();
  scratch_.reset();
  std::memset(present_, 0, sizeof present_);
}
