#include "sequence_boundary.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

enum class State { kGround, kEscape, kControlSequence };

State Next(State state, unsigned char byte) {
  switch (state) {
    case State::kGround:
      return byte == kEscape ? State::kEscape : State::kGround;
    case State::kEscape:
      if (byte == '[') return State::kControlSequence;
      // Intermediates go on; a final byte, or anything else, ends it.
      return byte >= 0x20 && byte <= 0x2F ? State::kEscape : State::kGround;
    case State::kControlSequence:
      return byte >= 0x20 && byte <= 0x3F ? State::kControlSequence : State::kGround;
  }
  return State::kGround;
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

std::size_t NextSequenceBoundary(std::string_view bytes, std::size_t cut) {
  if (cut > bytes.size()) cut = bytes.size();
  State state = State::kGround;
  for (std::size_t i = 0; i < cut; ++i) state = Next(state, static_cast<unsigned char>(bytes[i]));
  std::size_t at = cut;
  while (at < bytes.size() &&
         (state != State::kGround || IsContinuation(static_cast<unsigned char>(bytes[at])))) {
    state = Next(state, static_cast<unsigned char>(bytes[at++]));
  }
  return at;
}
