#pragma once

/// The classes of characters that decide how text is shown or quoted.

/// A byte of printable ASCII, space to tilde: shown as itself everywhere.
constexpr bool IsPrintableAscii(unsigned byte) { return byte >= 0x20 && byte < 0x7F; }

/// A control character: C0, DEL or C1. Where a terminal gets one, it acts
/// on it instead of showing it. A byte of an 8-bit set is its own code
/// point here.
constexpr bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}
