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
/// new account gets its node then. Build puts the nodes in account order
/// in place (the bitmap read from its low end is that order) and links
/// them in one pass (LinkByArrival): exactly the tree of the plain descent.
/// The walk follows the links, and so reads memory from front to back.
///
/// What building and walking need besides the nodes is bounded by the
/// 65,536 accounts, and taken with the first account: once the records
/// are read, nothing asks for memory, and nothing can fail.
class AccountTree {
 public:
  AccountTree() = default;
  AccountTree(const AccountTree&) = delete;
  AccountTree& operator=(const AccountTree&) = delete;

  /// Indexes the record's account with its record number, unless that
  /// account is indexed already.
  InsertOutcome InsertAccount(const CustomerRecord& record, std::int64_t recordNumber);

  /// Orders and links the tree; after it the walk sees every account.
  /// Until then, the links hold no node.
  void Build();

  /// Visits the nodes in ascending account order (after Build), following
  /// the links.
  template <typename Visit>
  void WalkInOrder(Visit&& visit) const {
    ::WalkInOrder(nodes_.data(), root_, stack(), visit);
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
  // Room for one entry an account: the linking's and the walk's stack, and
  // before them each node's place in account order.
  std::uint32_t* stack() const { return scratch_ ? scratch_.get() + kKeys : nullptr; }

  std::uint32_t root_ = kNoNode;
  NodeArena<AccountNode> nodes_;
  // Two tables of kKeys entries, made on the first insert of a pass and
  // released with the tree. The first holds the node of each indexed
  // account, by slot, until Build takes it for the nodes' arrivals; the
  // second is the stack.
  std::unique_ptr<std::uint32_t[]> scratch_;
  std::uint64_t present_[kWords] = {};
};
