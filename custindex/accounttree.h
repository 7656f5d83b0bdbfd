#pragma once

#include <cstdint>
#include <memory>

#include "custfile.h"
#include "node_arena.h"
#include "tree_walk.h"

/// One indexed customer: the account number and where its record is.
struct AccountNode {
  std::int16_t account;
  std::int64_t recordNumber;  // 0-based; wide enough for any file
  AccountNode* left;
  AccountNode* right;
};

enum class InsertOutcome {
  kIndexed,
  kDuplicate,  // the account is indexed already; the tree is unchanged
  kNoMemory,
};

/// The index of one pass: an unbalanced binary search tree keyed by the
/// signed account number, its shape fixed by the order of the records.
///
/// Beside the tree it keeps which accounts are indexed and their nodes, so
/// a new key is attached without a descent: its place in the plain descent
/// is always the empty link between its nearest smaller and nearest larger
/// key (the right link of the smaller or the left link of the larger; in a
/// binary search tree exactly one of the two is empty). The tree is the
/// very one the descent builds, and no order of records makes it slow.
class AccountTree {
 public:
  AccountTree() = default;
  AccountTree(const AccountTree&) = delete;
  AccountTree& operator=(const AccountTree&) = delete;

  const AccountNode* root() const { return root_; }

  /// Indexes the record's account with its record number, unless that
  /// account is indexed already.
  InsertOutcome InsertAccount(const CustomerRecord& record, std::int64_t recordNumber);

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  static constexpr int kKeys = 65536;
  static constexpr int kWords = kKeys / 64;

  static int Slot(std::int16_t account) { return account + 32768; }
  bool Present(int slot) const { return (present_[slot >> 6] >> (slot & 63)) & 1; }
  int Below(int slot) const;  // nearest present slot below, or -1
  int Above(int slot) const;  // nearest present slot above, or -1

  AccountNode* root_ = nullptr;
  NodeArena<AccountNode> nodes_;
  // Made on the first insert of a pass; released with the tree.
  std::unique_ptr<AccountNode*[]> by_slot_;
  std::uint64_t present_[kWords] = {};
  std::uint64_t summary_[kWords / 64] = {};  // which words of present_ are non-zero
};
