/*
 * Searches the table upwards from 32, so the lowest matching byte wins.
 */
#include "cp437.h"

int ByteForCodePoint(char32_t code_point) {
  for (int byte = 32; byte < 256; ++byte) {
    if (kCp437CodePoints[static_cast<std::size_t>(byte)] == code_point) return byte;
  }
  return kNoCodePageByte;
}
