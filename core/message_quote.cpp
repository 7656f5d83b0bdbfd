/*
 * Appends each byte's quoted form whole, then takes it back if the bound is passed.
 */
#include "message_quote.h"

#include "char_class.h"
#include "hex_digits.h"

std::string QuoteBytes(std::string_view bytes, std::size_t most) {
  std::string quoted;
  for (char c : bytes) {
    std::size_t before = quoted.size();
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      quoted += "\\\\";
    } else if (IsPrintableAscii(byte)) {
      quoted += c;
    } else {
      AppendHexEscape(quoted, byte);
    }
    if (quoted.size() > most) {
      // The dots come on top of the bound: a cut quote can reach most + 3 bytes.
      quoted.resize(before);
      quoted += "...";
      break;
    }
  }
  return quoted;
}
