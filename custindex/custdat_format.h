#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "custfile.h"

/// The text form of customer records that the custdat command reads and
/// writes: one record a line, "ACCOUNT NAME". In a name, \xHH stands for
/// any byte and \\ for a backslash, so every byte can be written.

struct CustomerLine {
  std::int16_t account = 0;
  std::string name;  // the bytes, escapes resolved
};

/// Parses one line; on failure returns why, in words.
std::optional<std::string> ParseCustomerLine(std::string_view line, CustomerLine& out);

/// The 13 bytes of a record.
std::array<unsigned char, kCustomerRecordSize> EncodeCustomerRecord(const CustomerLine& line);

/// A name's bytes with the escapes: printable ASCII as it is, everything
/// else (and the backslash) escaped.
std::string EscapeName(std::string_view bytes);

/// One record as text: "POSITION<TAB>ACCOUNT<TAB>LENGTH<TAB>NAME", with the
/// 1-based position as custindex shows it and the name as custindex shows
/// it (all ten bytes when the length byte is above 10).
std::string DescribeRecord(std::int64_t position,
                           const unsigned char (&bytes)[kCustomerRecordSize]);
