#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "custfile.h"
#include "node_arena.h"
#include "status.h"
#include "tree_walk.h"

/// One indexed customer: the account number and where its record is. The
/// links are indices into the tree's node array.
struct AccountNode {
  std::int64_t recordNumber;  // 0-based; wide enough for any file
  std::uint32_t left;
  std::uint32_t right;
  std::int16_t account;
};

enum class InsertOutcome {
  kIndexed,
  kDuplicate,  // the account is indexed already; the tree is unchanged
  kNoMemory,
};

/// The index of one pass: an unbalanced binary search tree keyed by the
/// signed account number, its shape fixed by the order of the records.
///
/// That shape is decided by the accounts and the order in which they came,
/// so the tree is linked once all records are read. While reading, a
/// bitmap of the 65,536 account numbers tells a duplicate at once, and a
/// new account gets its node then. Build lays the nodes out in account
/// order (the bitmap read from its low end is that order) and links them
/// in one pass (LinkByArrival): exactly the tree of the plain descent. The
/// walk follows the links, and so reads memory from front to back.
class AccountTree {
 public:
  AccountTree() = default;
  AccountTree(const AccountTree&) = delete;
  AccountTree& operator=(const AccountTree&) = delete;

  /// Indexes the record's account with its record number, unless that
  /// account is indexed already.
  InsertOutcome InsertAccount(const CustomerRecord& record, std::int64_t recordNumber);

  /// Orders and links the tree; after it the walk sees every account.
  /// Returns 0, the no-memory code or the no-stack-room code. Until then,
  /// the links hold no node.
  int Build();

  /// Visits the nodes in ascending account order (after Build), following
  /// the links. Returns 0 or the no-stack-room code.
  template <typename Visit>
  int WalkInOrder(Visit&& visit) const {
    return ::WalkInOrder(nodes_.data(), root_, visit);
  }

  std::uint32_t root() const { return root_; }
  const AccountNode* nodes() const { return nodes_.data(); }
  /// How many accounts are indexed.
  std::size_t size() const { return nodes_.size(); }

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  static constexpr int kKeys = 65536;
  static constexpr int kWords = kKeys / 64;

  static int Slot(std::int16_t account) { return account + 32768; }
  bool Present(int slot) const { return (present_[slot >> 6] >> (slot & 63)) & 1; }

  std::uint32_t root_ = kNoNode;
  NodeArena<AccountNode> nodes_;
  // The node of each indexed account, by slot, until Build takes it for
  // the nodes' arrivals. Made on the first insert of a pass; released with
  // the tree.
  std::unique_ptr<std::uint32_t[]> by_slot_;
  std::uint64_t present_[kWords] = {};
};
