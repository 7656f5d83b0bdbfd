#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "arena_memory.h"

/// The link of an index-linked tree that holds no node.
inline constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

/// The nodes of one pass's tree in one block of memory, in the order they
/// were made, named by 32-bit index: half the size of a pointer, and the
/// whole tree can be reordered in place. All are released at once when the
/// pass's tree is replaced. Allocation reports exhausted memory by
/// returning false, so callers stop with their code instead of unwinding.
///
/// The block grows by remapping its pages where the system can (see
/// arena_memory.h), which copies nothing; elsewhere it grows in place where
/// the next pages are free, and is copied only where they are not.
template <typename Node>
class NodeArena {
  static_assert(std::is_trivially_copyable_v<Node>, "nodes are moved and released as bytes");

 public:
  using Index = std::uint32_t;

  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena() { Release(); }

  /// Adds a value-initialised node and sets made to its index; false when
  /// no memory is left (nothing changes).
  bool Allocate(Index& made) noexcept {
    if (size_ == ready_ && !MakeReady()) return false;
    ::new (&nodes_[size_]) Node{};
    made = static_cast<Index>(size_++);
    return true;
  }

  /// Makes room for n nodes in all, so that Allocate succeeds until there
  /// are n; false when no memory is left for them (the nodes stay as they are).
  bool Reserve(std::size_t n) noexcept {
    while (capacity_ < n) {
      if (!Grow()) return false;
    }
    return true;
  }

  Node& operator[](Index i) { return nodes_[i]; }
  const Node& operator[](Index i) const { return nodes_[i]; }
  Node* data() { return nodes_; }
  const Node* data() const { return nodes_; }
  std::size_t size() const { return size_; }

  /// Gives every node back.
  void Release() noexcept {
    ReleaseMemoryBlock(nodes_, bytes_);
    nodes_ = nullptr;
    size_ = capacity_ = bytes_ = ready_ = resident_ = 0;
  }

 private:
  static constexpr std::size_t kFirstBytes = 64 * 1024;
  // Every index below kNoNode can name a node.
  static constexpr std::size_t kMostNodes = kNoNode;

  // Nodes are made resident a slice at a time ahead of the nodes that
  // fill them, in one call each instead of a page fault a page; a slice
  // is a multiple of any page size, and a few hundred KiB at most lie
  // resident beyond the last node.
  static constexpr std::size_t kResidentSlice = 256 * 1024;

  // Room for the next node, made resident where the slices reach it.
  bool MakeReady() noexcept {
    if (size_ == capacity_ && !Grow()) return false;
    while (resident_ + kResidentSlice <= bytes_ && resident_ < (size_ + 1) * sizeof(Node)) {
      MakeBlockResident(nodes_, resident_, kResidentSlice);
      resident_ += kResidentSlice;
    }
    // Past the last whole slice the pages fault as they are met.
    ready_ = resident_ + kResidentSlice > bytes_ ? capacity_ : resident_ / sizeof(Node);
    if (ready_ > capacity_) ready_ = capacity_;
    return true;
  }

  bool Grow() noexcept {
    if (capacity_ >= kMostNodes) return false;  // every index is taken
    // Half again each time: pages are only resident once written, but the
    // address space (which a limit may bound) is taken at once.
    std::size_t bytes = bytes_ == 0 ? kFirstBytes : (bytes_ + bytes_ / 2 + 4095) / 4096 * 4096;
    void* grown =
        nodes_ == nullptr ? MapArenaMemory(bytes) : GrowArenaMemory(nodes_, bytes_, bytes);
    if (grown == nullptr) return false;
    nodes_ = static_cast<Node*>(grown);
    bytes_ = bytes;
    capacity_ = bytes / sizeof(Node);
    if (capacity_ > kMostNodes) capacity_ = kMostNodes;
    return true;
  }

  Node* nodes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t bytes_ = 0;
  std::size_t ready_ = 0;     // Allocate's fast path holds until this many nodes
  std::size_t resident_ = 0;  // the bytes from the start made resident a slice at a time
};
