#pragma once

#include <string>

/// Hexadecimal digits as every message, escape and report writes them:
/// upper case, one for each four bits.

/// The digit of the low four bits of value.
constexpr char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

/// The value of the digit c, either case; -1 for any other byte.
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Appends byte as its escape \xHH.
inline void AppendHexEscape(std::string& text, unsigned char byte) {
  text += "\\x";
  text += HexDigit(byte >> 4u);
  text += HexDigit(byte);
}
