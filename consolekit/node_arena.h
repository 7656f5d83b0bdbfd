#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

/// Tree nodes for one pass, taken one at a time from large chunks and all
/// released at once when the pass's tree is replaced. Allocation reports
/// exhausted memory by returning null, so callers stop with their code
/// instead of unwinding.
template <typename Node>
class NodeArena {
  static_assert(std::is_trivially_destructible_v<Node>, "nodes are released without destructors");

 public:
  static constexpr std::size_t kNodesPerChunk = 4096;

  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena() { Release(); }

  /// A value-initialised node, or null when no memory is left.
  Node* Allocate() noexcept {
    if (chunks_ == nullptr || used_ == kNodesPerChunk) {
      void* memory = std::malloc(sizeof(Chunk));
      if (memory == nullptr) return nullptr;
      Chunk* chunk = static_cast<Chunk*>(memory);
      chunk->next = chunks_;
      chunks_ = chunk;
      used_ = 0;
    }
    return ::new (&chunks_->nodes[used_++]) Node{};
  }

  /// Gives every node back.
  void Release() noexcept {
    while (chunks_ != nullptr) {
      Chunk* next = chunks_->next;
      std::free(chunks_);
      chunks_ = next;
    }
    used_ = 0;
  }

 private:
  struct Slot {
    alignas(Node) unsigned char bytes[sizeof(Node)];
  };
  struct Chunk {
    Chunk* next;
    Slot nodes[kNodesPerChunk];
  };

  Chunk* chunks_ = nullptr;
  std::size_t used_ = 0;
};
