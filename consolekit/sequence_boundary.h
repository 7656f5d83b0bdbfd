#pragma once

#include <cstddef>
#include <string_view>

/// Where a write to the terminal that stopped part-way may be cut or
/// interrupted without splitting what the terminal reads as one unit: a
/// glyph (one byte, or a UTF-8 lead byte and its continuation bytes
/// 0x80-0xBF) or an escape sequence (ESC, intermediates 0x20-0x2F and a
/// final byte; for ESC [, parameters 0x30-0x3F before the final byte).
///
/// bytes must begin at such a boundary, as every write the console hands
/// over does. Returns the first position at or after cut that is neither
/// inside an escape sequence nor on a continuation byte; bytes.size() when
/// none is. In an 8-bit character set a byte 0x80-0xBF is a glyph of its
/// own: going past it still ends at a boundary, only a little later.
std::size_t NextSequenceBoundary(std::string_view bytes, std::size_t cut);
