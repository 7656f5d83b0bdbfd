/*
 * Takes the sequence length from the lead byte, then folds in six bits from each continuation
 * byte.
 */
#include "utf8.h"

// i must be below text.size(), since the lead byte is read unchecked.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (more == 0 || lead > 0xF4 || i + more > text.size()) return std::nullopt;
  char32_t cp = lead & (0x3F >> more);
  for (std::size_t k = 0; k < more; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if (!IsUtf8Continuation(next)) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (!IsWellFormedUtf8(cp, static_cast<int>(more) + 1)) return std::nullopt;
  // Failures return before this, leaving i just past the lead.
  i += more;
  return cp;
}
