#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "customer_record.h"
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

/// The index of one pass: an unbalanced binary search tree keyed by the
/// signed account number, its shape fixed by the order of the records.
///
/// That shape is decided by the accounts and the order in which they came,
/// so the tree is linked once all records are read. While reading, a
/// bitmap of the 65,536 account numbers tells a duplicate at once, and a
/// new account gets its node then. Build puts the nodes in account order
/// in place (an account's place is how many indexed accounts the bitmap
/// holds below it) and links them in one pass (LinkByArrival), each node's
/// arrival told by its record number: exactly the tree of the plain
/// descent. The walk follows the links, and so reads memory from front to
/// back.
///
/// What linking and walking need besides the nodes, a stack of one entry
/// an account, is taken with the first account: once the records are
/// read, nothing asks for memory, and nothing can fail.
class AccountTree {
 public:
  AccountTree() = default;
  AccountTree(const AccountTree&) = delete;
  AccountTree& operator=(const AccountTree&) = delete;

  /// Whether the account is indexed already.
  bool Holds(std::int16_t account) const { return Present(Slot(account)); }

  /// Indexes the record's account, which the tree does not hold yet, with
  /// its record number; each insert's number is above the one before, as a
  /// file's records come. Ok, or the no-memory code: the tree is unchanged.
  Status InsertAccount(const CustomerRecord& record, std::int64_t recordNumber);

  /// Orders and links the tree; after it the walk sees every account.
  /// Until then, the links hold no node.
  void Build();

  /// Visits the nodes in ascending account order (after Build), following
  /// the links.
  template <typename Visit>
  void WalkInOrder(Visit&& visit) const {
    ::WalkInOrder(nodes_.data(), root_, stack_.get(), visit);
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
  // The place in account order of an indexed account: how many indexed
  // accounts lie below it (after Build has counted below_).
  std::uint32_t PlaceOf(std::int16_t account) const;

  std::uint32_t root_ = kNoNode;
  NodeArena<AccountNode> nodes_;
  // The linking's and the walk's stack, room for one entry an account:
  // made on the first insert of a pass and released with the tree.
  std::unique_ptr<std::uint32_t[]> stack_;
  std::uint64_t present_[kWords] = {};  // bit s: the account of slot s is indexed
  std::uint32_t below_[kWords] = {};    // indexed accounts in the words of present_ before each
};
