/*
 * Keeps what counts hold above 32 bits in a list with one entry per word, searched from the front.
 */
#include "word_carries.h"

#include <new>

#include "status.h"

Status WordCarries::Carry(const Str10& word, std::uint64_t carries) {
  for (auto& [carried, times] : carried_) {
    if (carried == word) {
      times += carries;
      return Status();
    }
  }
  try {
    carried_.emplace_back(word, carries);
  } catch (const std::bad_alloc&) {
    return Status::OfCode(status_code::kNoMemory);
  }
  return Status();
}

std::uint64_t WordCarries::CountWithCarries(const WordNode& node) const {
  std::uint64_t count = node.count;
  for (const auto& [carried, times] : carried_) {
    // Each carry is worth 2^32: a node count of 5 with 2 carries gives 8589934597.
    if (carried == node.word) count += times << 32;
  }
  return count;
}
