#include "sequence_boundary.h"

#include <cstring>

#include "utf8.h"

namespace {

constexpr unsigned char kEsc = 0x1B;

enum class State { kGround, kEscape, kControlSequence };

State Next(State state, unsigned char byte) {
  switch (state) {
    case State::kGround:
      return byte == kEsc ? State::kEscape : State::kGround;
    case State::kEscape:
      if (byte == '[') return State::kControlSequence;
      // Intermediates go on; a final byte, or anything else, ends it.
      return byte >= 0x20 && byte <= 0x2F ? State::kEscape : State::kGround;
    case State::kControlSequence:
      return byte >= 0x20 && byte <= 0x3F ? State::kControlSequence : State::kGround;
  }
  return State::kGround;
}

}  // namespace

std::size_t NextSequenceBoundary(std::string_view bytes, std::size_t cut) {
  if (cut > bytes.size()) cut = bytes.size();
  State state = State::kGround;
  // Outside a sequence only an ESC changes the state: the text between
  // sequences is skipped by a search for the next ESC, so that finding a
  // boundary deep in a long write costs little.
  for (std::size_t i = 0; i < cut;) {
    if (state == State::kGround) {
      const void* escape = std::memchr(bytes.data() + i, kEsc, cut - i);
      if (escape == nullptr) break;
      i = static_cast<std::size_t>(static_cast<const char*>(escape) - bytes.data());
    }
    state = Next(state, static_cast<unsigned char>(bytes[i++]));
  }
  std::size_t at = cut;
  while (at < bytes.size() &&
         (state != State::kGround || IsUtf8Continuation(static_cast<unsigned char>(bytes[at])))) {
    state = Next(state, static_cast<unsigned char>(bytes[at++]));
  }
  return at;
}
