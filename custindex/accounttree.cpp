/*
 * Collects one node for each account in order of arrival while marking a bitmap, then turns the
 * nodes into a linked search tree. An insert only appends a node and sets a bit; Build counts the
 * bitmap, moves the nodes into account order and links them, so it must run after the last insert
 * and before a walk.
 */
#include "accounttree.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

Status AccountTree::InsertAccount(const CustomerRecord& record, std::int64_t recordNumber) {
  if (!stack_) {
    stack_.reset(new (std::nothrow) std::uint32_t[kKeys]);
    if (!stack_) return Status::OfCode(status_code::kNoMemory);
  }
  std::uint32_t node;
  if (!nodes_.Allocate(node)) return Status::OfCode(status_code::kNoMemory);
  nodes_[node] = AccountNode{recordNumber, kNoNode, kNoNode, record.account};
  int slot = Slot(record.account);
  present_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  return Status();
}

std::uint32_t AccountTree::PlaceOf(std::int16_t account) const {
  int slot = Slot(account);
  // Keeps only the bits under the account's own: -32766 is slot 2, so the mask is 3 and slots 0
  // and 1 count.
  std::uint64_t lower = present_[slot >> 6] & ((std::uint64_t{1} << (slot & 63)) - 1);
  return below_[slot >> 6] + static_cast<std::uint32_t>(std::popcount(lower));
}

void AccountTree::Build() {
  std::uint32_t counted = 0;
  for (int word = 0; word < kWords; ++word) {
    below_[word] = counted;
    counted += static_cast<std::uint32_t>(std::popcount(present_[word]));
  }
  // Each swap puts one node where it belongs, following the cycles of the
  // places.
  auto count = static_cast<std::uint32_t>(nodes_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::uint32_t to = PlaceOf(nodes_[i].account); to != i; to = PlaceOf(nodes_[i].account)) {
      // A node swapped into its place stays there, so the loop ends; two nodes of one account
      // would swap forever.
      std::swap(nodes_[i], nodes_[to]);
    }
  }
  // Record numbers grow with each new account: their order is the order
  // of arrival.
  const AccountNode* nodes = nodes_.data();
  LinkByArrival(
      nodes_.data(), count, [nodes](std::uint32_t i) { return nodes[i].recordNumber; },
      stack_.get(), root_);
}

void AccountTree::Clear() {
  root_ = kNoNode;
  nodes_.Release();
  stack_.reset();
  std::memset(present_, 0, sizeof present_);
}
