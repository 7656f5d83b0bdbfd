/*
 * Builds the report line in the caller's buffer, with one running index that the helpers advance
 * and that ends as the length.
 */
#include "failure_report.h"

#include <string_view>

namespace {
void Put(std::string_view text, char* out, std::size_t& n) {
  for (char c : text) out[n++] = c;
}

void PutHex4(unsigned value, char* out, std::size_t& n) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Highest digit first: 0x00A2 is shifted by 12, 8, 4 and 0 and gives 0, 0, A, 2.
  for (int shift = 12; shift >= 0; shift -= 4) out[n++] = kDigits[(value >> shift) & 0xF];
}
}  // namespace

std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]) {
  unsigned byte = static_cast<unsigned>(code) & 0xFF;
  // Nothing below checks the room: the line is 14 + 3 + 4 + 4 + 1 + 4 + 2 = 32 characters, within
  // the 40 of the buffer.
  std::size_t n = 0;
  Put("Runtime error ", out, n);
  out[n++] = static_cast<char>('0' + byte / 100);
  out[n++] = static_cast<char>('0' + byte / 10 % 10);
  out[n++] = static_cast<char>('0' + byte % 10);
  Put(" at ", out, n);
  PutHex4(where.segment, out, n);
  out[n++] = ':';
  PutHex4(where.offset, out, n);
  Put(".\n", out, n);
  return n;
}
